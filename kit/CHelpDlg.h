// The one HTML window: the help page and every explanatory panel of the pages
// go into it. Its window is made on first use and only hidden when closed; when
// it is destroyed it saves its rectangle, which the next run's first creation
// restores.
#pragma once

#include "PanelWindow.h"
#include "SimpleBrowser.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CHelpDlg : public PanelWindow {
public:
    using StoreOpener = std::function<std::unique_ptr<QSettings>()>;
    // Told when the placement could not be written to the store.
    using StoreFailure = std::function<void(const QSettings& store)>;

    // `owner` is the window the help window stays with (the main window).
    CHelpDlg(StoreOpener openStore, QWidget* owner, StoreFailure onStoreFailure = {});
    ~CHelpDlg() override;
    CHelpDlg(const CHelpDlg&) = delete;
    CHelpDlg& operator=(const CHelpDlg&) = delete;

    // Creates the window from dialog 160 if it has none; false if that fails.
    bool EnsureCreated();
    bool IsCreated() const { return !m_wnd.isNull(); }

    // An empty title leaves the caption as it is.
    void SetTitle(const QString& title);
    // Keeps the text as the current HTML, clears the view and writes it.
    void SetHtml(const QString& html);
    // Shows HTML resource `id` (161 is the help page).
    void LoadHtmlResource(int id);
    // Shows the window normally, raises it and repaints it at once.
    void ShowAndUpdate();
    // Saves the placement and destroys the window (the destructor does this too).
    void Destroy();
    // Creates the window if need be, then the title, the HTML, shown.
    void ShowPanel(const QString& title, const QString& html) override;

    QDialog* Window() const { return m_wnd.data(); }
    SimpleBrowser* View() const { return m_view.data(); }
    const QString& Html() const { return m_html; }

    static constexpr const char* kPlacementKey = "Settings/Tab3HelpWindow";
    // The 16-byte value: left, top, right, bottom as little-endian int32.
    static QByteArray EncodePlacement(const QRect& windowRect);
    // False for a value of another size or a rectangle with no area. Values
    // far outside any desktop are pulled into a range QRect can hold.
    static bool DecodePlacement(const QByteArray& value, QRect& windowRect);
    // The rectangle a saved one is restored as: on the screen it overlaps most
    // (else the nearest), at least `minimum` and at most that screen's
    // available area, and wholly on it.
    static QRect FitPlacement(const QRect& windowRect, const QSize& minimum, const QList<QRect>& areas);
    // The same over the available areas of this session's screens.
    static QRect FitPlacement(const QRect& windowRect, const QSize& minimum);
    // Where a window of `frameSize` opens beside `mainFrame` on `area`: to its
    // right where there is room, else to its left; nothing when neither fits.
    static std::optional<QRect> PlaceBeside(const QRect& mainFrame, const QSize& frameSize,
                                            const QRect& area);
    // Where a window of `frameSize` opens the first time on `area`, hiding as
    // little of `mainFrame` as it can: beside it (PlaceBeside); else beside
    // it, narrower, in the wider strip the main window leaves, when that is
    // at least `narrowest` wide; else against the edge of the screen where
    // it covers least of the main window.
    static QRect PlaceFirstOpening(const QRect& mainFrame, const QSize& frameSize, int narrowest,
                                   const QRect& area);
    // The narrowest the window is placed: still wide enough to read in.
    static constexpr int kNarrowestWidth = 400;

private:
    void SavePlacement();

    StoreOpener m_openStore;
    StoreFailure m_onStoreFailure;
    QPointer<QWidget> m_owner;
    QPointer<QDialog> m_wnd;
    QPointer<SimpleBrowser> m_view;
    QString m_html;
};
