# Every folder with a CMakeLists.txt is one target, named after its path: src/client/chat is client_chat.

# Adds the given folders, or the nearest folders below them that hold a CMakeLists.txt.
function(parlobox_add_folders)
    foreach(folder IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH folder)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${folder}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH directory)
            add_subdirectory("${directory}")
        endforeach()
    endforeach()
endfunction()

# Sets `path` (as written in an #include), `target` and `sources` for the current folder.
macro(_parlobox_describe_folder)
    file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "^src/" "" path "${path}")
    string(REPLACE "/" "_" target "${path}")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    file(GLOB_RECURSE nested */CMakeLists.txt)
    foreach(list IN LISTS nested)
        cmake_path(GET list PARENT_PATH directory)
        file(GLOB_RECURSE foreign "${directory}/*")
        list(REMOVE_ITEM sources ${foreign})
    endforeach()
endmacro()

# A folder's headers are reachable only through its target, so an #include against the layering does not compile.
function(_parlobox_publish_headers target path)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY "${root}/${parent}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${path}" SYMBOLIC)
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

function(_parlobox_precompiled_header name)
    cmake_parse_arguments(arg "" "" "HEADERS;DEPENDS" ${ARGN})
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/${name}.cpp" CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/${name}.cpp")
    target_link_libraries(${name} PRIVATE ${arg_DEPENDS})
    list(TRANSFORM arg_HEADERS REPLACE "(.+)" "<\\1>")
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(core_headers algorithm array chrono cmath deque functional map memory optional span unordered_map variant vector
    QDateTime QDebug QHash QLoggingCategory QObject QPointer QRect QSet QStringList QUrl QVariant)
set(widget_headers QApplication QBoxLayout QLabel QLineEdit QMouseEvent QPainter QPushButton QWidget)
_parlobox_precompiled_header(pch_core HEADERS ${core_headers} DEPENDS Qt6::Core)
_parlobox_precompiled_header(pch_widgets HEADERS ${core_headers} ${widget_headers} DEPENDS Qt6::Widgets)
if(PARLOBOX_TESTS)
    _parlobox_precompiled_header(pch_tests HEADERS ${core_headers} ${widget_headers} gmock/gmock.h gtest/gtest.h
        DEPENDS Qt6::Widgets GTest::gmock)
endif()

function(_parlobox_finish_target target path)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF AUTOMOC_COMPILER_PREDEFINES OFF)
    target_link_libraries(${target} PUBLIC Qt6::Core ${ARGN})
    if(path MATCHES "^tests" AND NOT path MATCHES "^tests/fuzz")
        target_precompile_headers(${target} REUSE_FROM pch_tests)
    elseif(path MATCHES "^(ui|app)")
        target_precompile_headers(${target} REUSE_FROM pch_widgets)
    else()
        target_precompile_headers(${target} REUSE_FROM pch_core)
    endif()
endfunction()

# parlobox_library(DEPENDS target...): the folder as a static library. A main.cpp is left for parlobox_program.
function(parlobox_library)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    _parlobox_describe_folder()
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${target} STATIC ${sources})
    _parlobox_publish_headers(${target} "${path}")
    _parlobox_finish_target(${target} "${path}" ${arg_DEPENDS})
endfunction()

# parlobox_program(name DEPENDS target...): the folder's main.cpp as a program in bin/.
function(parlobox_program name)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    _parlobox_describe_folder()
    add_executable(${name} main.cpp)
    _parlobox_finish_target(${name} "${path}" ${arg_DEPENDS})
endfunction()

# parlobox_tests(DEPENDS target...): the folder as a test program; the folder's name is the CTest label.
function(parlobox_tests)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    _parlobox_describe_folder()
    cmake_path(GET path FILENAME label)
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/test-bin")
    _parlobox_finish_target(${target} "${path}" tests_main ${arg_DEPENDS})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} TIMEOUT 600)
endfunction()

if(PARLOBOX_FUZZ)
    add_custom_target(fuzzers)
endif()

# parlobox_fuzzers(DEPENDS target...): each *Fuzzer.cpp of the folder as a libFuzzer program in fuzz-bin/<folder>/.
function(parlobox_fuzzers)
    if(NOT PARLOBOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    file(GLOB sources CONFIGURE_DEPENDS *Fuzzer.cpp)
    foreach(source IN LISTS sources)
        cmake_path(GET source STEM name)
        add_executable(${name} "${source}")
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/fuzz-bin/${folder}")
        target_link_libraries(${name} PRIVATE ${arg_DEPENDS})
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_dependencies(fuzzers ${name})
    endforeach()
endfunction()

# parlobox_plugin(FOR target DEPENDS target...): the folder as a module in lib/parlobox/, loaded on first use.
# It sees the headers of the library that it is for, and is built with it, but links none of its code.
function(parlobox_plugin)
    cmake_parse_arguments(arg "" "FOR" "DEPENDS" ${ARGN})
    _parlobox_describe_folder()
    add_library(${target} MODULE ${sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib/parlobox")
    target_include_directories(${target} PRIVATE "${PROJECT_BINARY_DIR}/include/${arg_FOR}")
    target_link_libraries(${target} PRIVATE ${arg_DEPENDS})
    target_link_options(${target} PRIVATE $<$<NOT:$<BOOL:${PARLOBOX_SANITIZE}>>:LINKER:--no-undefined>)
    add_dependencies(${arg_FOR} ${target})
    install(TARGETS ${target} LIBRARY DESTINATION lib/parlobox)
endfunction()
