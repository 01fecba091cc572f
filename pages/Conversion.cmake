# The conversion page: the form, its four information panels and its printout.
add_library(zorevik_page_conversion STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CPage3Perevod.h ${CMAKE_CURRENT_LIST_DIR}/CPage3Perevod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionTexts.h ${CMAKE_CURRENT_LIST_DIR}/ConversionTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConversionPrint.h ${CMAKE_CURRENT_LIST_DIR}/ConversionPrint.cpp)
target_include_directories(zorevik_page_conversion PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zorevik_page_conversion PUBLIC zorevik_app zorevik_kit zorevik_holidays zorevik_engine
                      Qt6::Widgets)
zorevik_warnings(zorevik_page_conversion)

target_link_libraries(zorevik_app PUBLIC zorevik_page_conversion)
