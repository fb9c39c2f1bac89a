# The terminal backend's end-to-end test runs a small program in a
# pseudo-terminal and reads its screen through libvterm.
add_executable(forms_terminal_demo ${PROJECT_SOURCE_DIR}/tests/forms/terminal_demo_main.cc)
target_link_libraries(forms_terminal_demo PRIVATE vornix_forms)
add_dependencies(forms_tests forms_terminal_demo)
target_link_libraries(forms_tests PRIVATE vterm util)
target_compile_definitions(forms_tests PRIVATE FORMS_TERMINAL_DEMO="$<TARGET_FILE:forms_terminal_demo>")

# The same with a small form of the facility on top.
add_executable(forms_terminal_form_demo ${PROJECT_SOURCE_DIR}/tests/forms/terminal_form_demo_main.cc)
target_link_libraries(forms_terminal_form_demo PRIVATE vornix_forms)
add_dependencies(forms_tests forms_terminal_form_demo)
target_compile_definitions(forms_tests PRIVATE FORMS_TERMINAL_FORM_DEMO="$<TARGET_FILE:forms_terminal_form_demo>")
