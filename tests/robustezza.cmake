# The live window under random clicks, under other locales, and as a screen
# reader and a keyboard user reach it.

# Sanitizer builds run several times slower; the monkey's 20,000 clicks
# need the extra room there.
if(SOLDELLE_SANITIZE)
    set(soldelle_attesa_robustezza 600)
else()
    set(soldelle_attesa_robustezza 180)
endif()

function(soldelle_test_robustezza nome)
    add_executable(${nome} ${nome}.cpp)
    set_target_properties(${nome} PROPERTIES AUTOMOC ON)
    target_link_libraries(${nome} PRIVATE window Qt6::Test soldelle_opzioni)
    add_test(NAME ${nome} COMMAND ${nome})
    set_tests_properties(${nome} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT ${soldelle_attesa_robustezza})
endfunction()

soldelle_test_robustezza(tst_scimmia)
soldelle_test_robustezza(tst_locali)
soldelle_test_robustezza(tst_accessibilita)
