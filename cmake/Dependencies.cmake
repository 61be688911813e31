find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Multimedia Network Svg Widgets Xml)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

if(PARLOBOX_TESTS)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

# A library that only one layer uses is looked up in that layer's own CMakeLists.txt.
