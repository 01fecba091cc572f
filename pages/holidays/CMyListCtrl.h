// The holiday list of the holidays page: a flat two-column report view whose
// rows are either a month header or one holiday. The model keeps the rows, the
// view draws the month headers itself (bold green month name across the row).
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <array>
#include <vector>

struct CHoliday;

// One row of the list.
struct HolidayListRow {
    int m_bMonthHeader = 0;               // 1 for a month header row, 0 for a holiday row
    const CHoliday* m_pHoliday = nullptr; // the holiday of a holiday row; not owned
    int m_nMonth = 0;                     // 0..8 for a header row (kSlavicMonthNames), 0 otherwise
    int m_bHidden = 0;                    // 1 for a shipped holiday the user hid (shown greyed)
};

class HolidayListModel : public QAbstractTableModel {
public:
    // Index into the image list: 0 ordinary, 1 favourite, 2 one of the user's
    // own; no value for header rows.
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kColumnCount = 2;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void SetColumnTitle(int column, const QString& title);
    // Images 0, 1 and 2 of the holiday rows.
    void SetImageList(const std::array<QIcon, 3>& images);
    // Replaces all rows at once.
    void SetRows(std::vector<HolidayListRow> rows);
    void RemoveAll();
    // nullptr outside 0..rowCount()-1.
    const HolidayListRow* RowAt(int row) const;

private:
    static int ImageOf(const CHoliday& h);

    std::vector<HolidayListRow> m_rows;
    std::array<QString, kColumnCount> m_titles;
    std::array<QIcon, 3> m_images;
};

class CMyListCtrl : public QTreeView {
    Q_OBJECT
public:
    explicit CMyListCtrl(QWidget* parent = nullptr);

    HolidayListModel& Model() { return m_model; }
    const HolidayListModel& Model() const { return m_model; }
    const QFont& MonthFont() const { return m_fontMonth; }

    void InsertColumn(int column, const QString& title, int width);
    void SetImageList(const std::array<QIcon, 3>& images);
    void SetRows(std::vector<HolidayListRow> rows);
    void DeleteAllItems();
    int GetItemCount() const { return m_model.rowCount(); }
    const HolidayListRow* GetItemData(int row) const { return m_model.RowAt(row); }
    // The selected row, or -1.
    int GetSelectedRow() const;
    // Selects the row alone (and makes it current, so the keyboard goes on
    // from there) without scrolling.
    void SetSelectedRow(int row);
    // The rectangle of the whole row in viewport coordinates.
    QRect RowBounds(int row) const;

protected:
    // Header rows go to the delegate whole, without the view's own focus frame.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    HolidayListModel m_model;
    QFont m_fontMonth;
};

// Draws a month header row across the whole row; holiday rows are drawn the
// usual way. Either kind shows no selection while the list lacks the focus.
class HolidayRowDelegate : public QStyledItemDelegate {
public:
    explicit HolidayRowDelegate(CMyListCtrl* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Drawing of one header row into `bounds` (the whole row).
    static void PaintMonthHeader(QPainter* painter, const QRect& bounds, bool selected, const QFont& font,
                                 int month);

private:
    CMyListCtrl* m_list;
};
