# The calendar page: the month grid, navigation, holiday popup and printing.
add_library(zorevik_page_calendar STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CPage1Kalendar.h
  ${CMAKE_CURRENT_LIST_DIR}/CPage1Kalendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPage1KalendarDetail.h
  ${CMAKE_CURRENT_LIST_DIR}/CPage1KalendarGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPage1KalendarNav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPage1KalendarPrint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHolidayDlg.h
  ${CMAKE_CURRENT_LIST_DIR}/CHolidayDlg.cpp)
target_include_directories(zorevik_page_calendar PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zorevik_page_calendar PUBLIC zorevik_app zorevik_kit zorevik_holidays zorevik_engine
                      Qt6::Widgets)
zorevik_warnings(zorevik_page_calendar)

# The page and the main window link each other (the window builds the page);
# moc needs nothing built first, so the cycle stays among static libraries.
set_target_properties(zorevik_page_calendar PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
target_link_libraries(zorevik_app PUBLIC zorevik_page_calendar)
