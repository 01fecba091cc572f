// The holidays page: every holiday of the database under its Slavic month,
// the name and description of the selected row, today's row preselected, and
// the database's information line. It only reads the database.
#pragma once

#include "CMyListCtrl.h"

#include <QIcon>
#include <QWidget>
#include <array>

class CZvApp;
class QLabel;
class QPlainTextEdit;

class CPage2Prazdniki : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 105;

    CPage2Prazdniki(CZvApp& app, QWidget* parent = nullptr);
    ~CPage2Prazdniki() override;

    CMyListCtrl& List() { return *m_list; }

    // One header row per month, each followed by that month's holidays in
    // file order; records of other month numbers are left out.
    void FillList();
    // Selects the first holiday of today, or else today's month header.
    void SelectRow(int index);
    void SelectToday();
    // Selects the first holiday of Slavic day `day` of month `month0`, or else that month's header.
    void SelectDay(int month0, int day);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void FitInfoLine();
    // Shows the row's name and description (any change of a row lands here).
    void OnItemChangedList(int row);

    CZvApp& m_app;
    CMyListCtrl* m_list = nullptr;
    std::array<QIcon, 2> m_imageList;
    QPlainTextEdit* m_pNameEdit = nullptr;
    QPlainTextEdit* m_pDescriptionEdit = nullptr;
    QLabel* m_pInfoLabel = nullptr;
    bool m_initialised = false;
};
