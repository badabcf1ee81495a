# Searching a folder: the text of pages by an HTML5 parser (gumbo), and the index of a folder's
# pages (Xapian) with the decoding of their character sets (Qt Core). The text extraction builds
# without Qt for its fuzz target.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)

add_library(vellumine_page_text STATIC ${PROJECT_SOURCE_DIR}/search/PageText.cpp)
target_link_libraries(vellumine_page_text PUBLIC vellumine_core PRIVATE PkgConfig::GUMBO)
vellumine_warnings(vellumine_page_text)

if(NOT VELLUMINE_BUILD_GUI)
  return()
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
find_package(xapian 1.4 REQUIRED)
add_library(vellumine_search STATIC
  ${PROJECT_SOURCE_DIR}/search/FolderIndex.cpp
  ${PROJECT_SOURCE_DIR}/search/FolderWalk.cpp
  ${PROJECT_SOURCE_DIR}/search/PageDecoding.cpp)
target_include_directories(vellumine_search SYSTEM PRIVATE ${XAPIAN_INCLUDE_DIR})
target_link_libraries(vellumine_search PUBLIC vellumine_page_text vellumine_platform Qt6::Core
                      PRIVATE ${XAPIAN_LIBRARIES})
vellumine_warnings(vellumine_search)
