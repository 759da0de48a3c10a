// How an entry is judged: the entry and the expected amount text are each
// normalised lightly and then compared as texts, never as numbers. Where the
// texts come from and where they go back is left to the turn cycle.
#pragma once

#include <string>
#include <string_view>

namespace soldelle {

// The keypad's only decimal separator, whatever the user's locale.
inline constexpr char virgola = ',';

// Drops the trailing zeros of the decimals, and the comma too if no decimal
// is left: "2,50" and "3,00" become "2,5" and "3". Whole digits are never
// touched, so "30" stays 30 and "00" stays 00.
std::string normalizzaRisposta(std::string risposta);

// Cuts the expected text to at most two decimals and writes its separator as
// the keypad's comma, so that "2.5" under an English locale is answered
// with 2,5 like everywhere else. A text without the separator is unchanged.
std::string normalizzaAtteso(std::string atteso, std::string_view separatore);

} // namespace soldelle
