# Fonts, buttons and widgets, drawn through the real software engine with no window.
sorvaly_test(kernel_widgets_test LABEL kernel
  SOURCES
    KernelSession.cpp
    Font_test.cpp
    Button_test.cpp
    Widgets_test.cpp
  LIBS RELEASE_Mivor sorvaly_test_support PNG::PNG ${CMAKE_DL_LIBS})
add_dependencies(kernel_widgets_test RELEASE_Duvex)
