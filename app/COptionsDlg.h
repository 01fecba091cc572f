// The options dialog: one tab, "Основные", with the seven display options, the
// update check and the notification area's options. OK stores the boxes into AppSettings and saves them;
// Cancel, Esc and the close box change nothing.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QTabWidget;
struct AppSettings;

// The page of dialog 159. It keeps no copy of its own: the exchange reads and
// writes the AppSettings it was given.
class COptionsGeneralDlg : public QWidget {
    Q_OBJECT
public:
    // Runs the interactive update check with the page as the owner of its messages.
    using UpdateCheckRunner = std::function<void(QWidget* owner)>;

    // `autostart`, when given, is the state of "Запускать при входе в систему":
    // read at loading, written at storing (the caller makes the entry follow).
    COptionsGeneralDlg(AppSettings& settings, bool* autostart = nullptr, QWidget* parent = nullptr);

    // Loads the boxes from the settings (store == false) or stores them into
    // the settings (store == true), in record order.
    void DoDataExchange(bool store);
    // Replaces the update check that "&Проверить сейчас" runs.
    void SetUpdateCheckRunner(UpdateCheckRunner runner);

private:
    void OnShowPostsClicked();
    void OnCheckNow();
    void EnableColoredPosts();
    void EnableTrayOptions();

    AppSettings& m_settings;
    bool* m_autostart = nullptr;
    UpdateCheckRunner m_runUpdateCheck;
};

// Dialog 137 with the page sheet in place of placeholder 1048.
class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Shows and edits `settings`; after OK has stored the boxes into them,
    // `save` writes them to the store (the application's SaveSettings).
    COptionsDlg(AppSettings& settings, std::function<void()> save, QWidget* parent = nullptr,
                bool* autostart = nullptr);

    COptionsGeneralDlg* GeneralPage() const { return m_pageGeneral; }
    QTabWidget* Sheet() const { return m_sheet; }

private:
    void OnOK();

    std::function<void()> m_save;
    QTabWidget* m_sheet = nullptr;
    COptionsGeneralDlg* m_pageGeneral = nullptr;
};
