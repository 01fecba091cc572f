// The small borderless popup beside a calendar day: the holiday's name on top
// and its description below, both read-only plain text.
#pragma once

#include <QDialog>

struct CHoliday;
class QLineEdit;
class QPlainTextEdit;

class CHolidayDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHolidayDlg(QWidget* parent = nullptr);

    // Builds the window from template 138 and fills it from m_pHoliday.
    bool Create();

    // The holiday shown; set before Create, not owned.
    const CHoliday* m_pHoliday = nullptr;

    QLineEdit* NameEdit() const { return m_name; }
    QPlainTextEdit* DescriptionEdit() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
};
