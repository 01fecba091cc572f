// The holidays page: every holiday of the database under its Slavic month,
// with the user's own ones after the shipped ones of their day, the name and
// description of the selected row, today's row preselected, and the
// database's information line. The group of own holidays adds, edits and
// deletes them, hides shipped ones and brings them back, and moves the own
// holidays' file to and from another machine. The database is only read.
#pragma once

#include "CMyListCtrl.h"
#include "PageContext.h"

#include <HolidayBook.h>
#include <QIcon>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct CHoliday;

class CPage2Prazdniki : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 105;

    explicit CPage2Prazdniki(const PageContext& context, QWidget* parent = nullptr);
    ~CPage2Prazdniki() override;

    CMyListCtrl& List() { return *m_list; }
    // The search field over the list; it may be missing without a template.
    QLineEdit* SearchField() { return m_pSearch; }

    // One header row per month, each followed by that month's holidays in
    // file order; records of other month numbers are left out.
    void FillList();
    // The same with only the holidays whose name or description holds every
    // word of `words` (as HolidaySearchWords makes them), each under its month header;
    // a month without one is left out. No words list everything.
    void FillList(const QStringList& words);
    // Selects the first holiday of today, or else today's month header.
    void SelectRow(int index);
    void SelectToday();
    // Selects the first holiday of Slavic day `day` of month `month0`, or else that month's header.
    void SelectDay(int month0, int day);

    // The own holidays' group: add, delete (or hide, or bring back), edit.
    void OnAddHoliday();
    void OnDeleteHoliday();
    // Opens the editor on the row's own holiday; false for another row.
    bool EditRow(int row);
    QPushButton* AddButton() const { return m_pAddButton; }
    QPushButton* DeleteButton() const { return m_pDeleteButton; }
    QPushButton* TransferButton() const { return m_pTransferButton; }
    QCheckBox* ShowHiddenBox() const { return m_pShowHidden; }
    // The own-holiday file: written to another file, read from one.
    void ExportOwnHolidays();
    void ImportOwnHolidays();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void FitInfoLine();
    // Shows the row's name and description (any change of a row lands here).
    void OnItemChangedList(int row);
    void SetUpSearch();
    // Refills the list for the search field's text and selects what fits.
    void OnSearchChanged(const QString& text);
    // The row a selection stands for, and the row of it in the list (-1 when absent).
    struct RowKey {
        const CHoliday* holiday = nullptr;
        int month = -1; // of a header row
    };
    RowKey KeyOfRow(int row) const;
    int RowOfKey(const RowKey& key) const;

    const HolidayBook& Book() const;
    void SetUpOwnGroup();
    // The delete button's text and state for the selected row.
    void UpdateOwnButtons();
    // The list anew after a change of the own holidays, the row kept.
    void OnOwnHolidaysChanged();
    // Tells a failed write by its cause.
    void TellUnsaved(const QString& error);
    // The line under the name of an own holiday: when it recurs.
    QString OwnDateLine(const CHoliday& holiday) const;

    PageContext m_ctx;
    HolidayBook m_shippedOnly;
    CMyListCtrl* m_list = nullptr;
    std::array<QIcon, 3> m_imageList;
    QPlainTextEdit* m_pNameEdit = nullptr;
    QPlainTextEdit* m_pDescriptionEdit = nullptr;
    QLabel* m_pInfoLabel = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QPushButton* m_pAddButton = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pTransferButton = nullptr;
    QCheckBox* m_pShowHidden = nullptr;
    bool m_showHidden = false;
    QStringList m_searchWords;
    // The selection that clearing the search brings back: the one before the
    // search, or the one the user made among its results.
    RowKey m_keptSelection;
    bool m_selectingForSearch = false;
    bool m_initialised = false;
};
