// A window that shows one explanatory panel at a time: a title and a page of
// HTML (the program's own, never text from outside).
#pragma once

#include <QString>

class PanelWindow {
public:
    virtual ~PanelWindow() = default;
    // Shows the panel, making and raising the window as need be. An empty
    // title leaves the caption as it is.
    virtual void ShowPanel(const QString& title, const QString& html) = 0;
};
