find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Multimedia Network Svg Widgets Xml)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(PARLOBOX_TESTS)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
    # Qt Test would put the checkout's path on every command line, which defeats ccache.
    set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# A library that only one layer uses is looked up in that layer's own CMakeLists.txt.
