// Base64: the replay's bytes in a JSON body, and the ticket's two halves
// (URL-safe alphabet, no padding).
#pragma once
#include <string>

std::string EncodeBase64(const std::string& bytes, bool urlSafe = false);
// False for anything but well-formed base64 of the given alphabet (padding
// optional); whitespace is not allowed.
bool DecodeBase64(const std::string& text, std::string& bytes, bool urlSafe = false);
