# The committed coin pictures and icons: read back from assets/, so no giflib is needed.
add_executable(tst_monete tst_monete.cpp)
set_target_properties(tst_monete PROPERTIES AUTOMOC ON)
target_compile_definitions(tst_monete PRIVATE SOLDELLE_ASSETS="${CMAKE_SOURCE_DIR}/assets")
target_link_libraries(tst_monete PRIVATE Qt6::Test Qt6::Gui soldelle_opzioni)
add_test(NAME tst_monete COMMAND tst_monete)
