# The holidays page: the holiday list control and the page around it.
add_library(zorevik_page_holidays STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CMyListCtrl.h ${CMAKE_CURRENT_LIST_DIR}/CMyListCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPage2Prazdniki.h ${CMAKE_CURRENT_LIST_DIR}/CPage2Prazdniki.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHolidayExport.h ${CMAKE_CURRENT_LIST_DIR}/CHolidayExport.cpp)
target_include_directories(zorevik_page_holidays PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# No libical here: the export's writer comes in a module, loaded on the first
# export (kit/ZvOnDemand.h).
target_link_libraries(zorevik_page_holidays PUBLIC zorevik_app zorevik_kit zorevik_holidays zorevik_engine
                      Qt6::Widgets)
zorevik_warnings(zorevik_page_holidays)
target_link_libraries(zorevik_app PUBLIC zorevik_page_holidays)

# The iCalendar module: the export with libical.
add_library(zorevik-ics MODULE ${CMAKE_CURRENT_LIST_DIR}/IcsModule.cpp)
target_link_libraries(zorevik-ics PRIVATE zorevik_ics zorevik_kit)
zorevik_module(zorevik-ics)
add_dependencies(Zorevik zorevik-ics)
