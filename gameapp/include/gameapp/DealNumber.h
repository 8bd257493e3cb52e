// "Play Deal Number...", for code that does not use Qt itself: a question that asks for a deal number,
// and a message when the answer is refused. What a deal number is, and the reasons for refusing one,
// belong to the caller (`read`).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Reads the typed text: true with the number, or false with the reason the player is shown.
using DealNumberReader = std::function<bool(const std::string& text, uint32_t& number, std::string& why)>;

// Runs the question, titled "Play Deal Number", with `prompt` above the field, modally (over the
// full-screen display too). True with `number` when confirmed with a text `read` accepts. A refused
// text shows its reason in a message and answers false, as does Cancel; `number` is then unchanged.
bool RunDealNumberDialog(const std::string& prompt, const DealNumberReader& read, uint32_t& number);
