#pragma once
#include <cstdint>

namespace jc {

// Decodes and shows a received chat line: in the chat history wrapped to 44
// columns, and cut to 45 characters in the two system lines.
void ShowReceivedChat(const std::uint8_t* frame, std::uint8_t seat);

} // namespace jc
