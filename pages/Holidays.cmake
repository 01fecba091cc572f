# The holidays page: the holiday list control and the page around it.
add_library(zorevik_page_holidays STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CMyListCtrl.h ${CMAKE_CURRENT_LIST_DIR}/CMyListCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CPage2Prazdniki.h ${CMAKE_CURRENT_LIST_DIR}/CPage2Prazdniki.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CHolidayExport.h ${CMAKE_CURRENT_LIST_DIR}/CHolidayExport.cpp)
target_include_directories(zorevik_page_holidays PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zorevik_page_holidays PUBLIC zorevik_app zorevik_kit zorevik_holidays zorevik_engine
                      zorevik_ics Qt6::Widgets)
zorevik_warnings(zorevik_page_holidays)
target_link_libraries(zorevik_app PUBLIC zorevik_page_holidays)
