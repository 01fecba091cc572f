// The holidays page: every holiday of the database under its Slavic month,
// the name and description of the selected row, today's row preselected, and
// the database's information line. It only reads the database.
#pragma once

#include "CMyListCtrl.h"
#include "PageContext.h"

#include <QIcon>
#include <QWidget>
#include <array>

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

    PageContext m_ctx;
    CMyListCtrl* m_list = nullptr;
    std::array<QIcon, 2> m_imageList;
    QPlainTextEdit* m_pNameEdit = nullptr;
    QPlainTextEdit* m_pDescriptionEdit = nullptr;
    QLabel* m_pInfoLabel = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QLineEdit* m_pSearch = nullptr;
    QStringList m_searchWords;
    // The selection that clearing the search brings back: the one before the
    // search, or the one the user made among its results.
    RowKey m_keptSelection;
    bool m_selectingForSearch = false;
    bool m_initialised = false;
};
