// What a page of the main window is built with: what it shows and the one
// window its explanatory panels go to, and nothing else of the application.
#pragma once

#include "AppSettings.h"
#include "Today.h"

#include <QString>

class HolidayBook;
class HolidayDatabase;
class OwnHolidays;
class PanelWindow;

// The pages in tab order, as the main window, its keys and the notification
// area's menu number them; kNoPage keeps the page shown.
enum PageIndex : int { kNoPage = -1, kPageCalendar = 0, kPageHolidays = 1, kPageConversion = 2 };

struct PageContext {
    // Kept up to date by the application; a page reads it when told that
    // today moved on.
    const Today& today;
    // Null when the program has no holiday file.
    const HolidayDatabase* holidays;
    // The holiday file's information line.
    const QString& databaseInfo;
    const AppSettings& settings;
    Clock clock;
    // Where explanatory panels are shown; null shows none.
    PanelWindow* panels;
    // The user's own holidays and the shipped ones hidden; null when the
    // pages show the shipped holidays alone.
    OwnHolidays* own = nullptr;
};
