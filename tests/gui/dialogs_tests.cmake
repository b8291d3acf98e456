# Widget tests of the splash, the About box and the help pages; included from this folder's
# CMakeLists.txt.
add_executable(gui_dialogs_tests ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp)
target_link_libraries(gui_dialogs_tests PRIVATE velaris_dialogs Qt6::Test)
target_include_directories(gui_dialogs_tests PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME gui_dialogs_tests COMMAND gui_dialogs_tests)
set_tests_properties(gui_dialogs_tests PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 120)
