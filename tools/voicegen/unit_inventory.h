#pragma once
// The unit inventory: every database unit the synthesiser asks for when it
// speaks a list of texts, found by running the voice's own letter rules and
// unit splitting over them.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tradutor/letter_rules.h"

namespace zb::voicegen {

// Adds the upper-case "$" unit names that the phoneme text of `cp1252Text`
// requests at the top level (before any fallback).
void CollectUnits(LetterRules& rules, std::string_view cp1252Text, std::set<std::string>& units);

// Reads a UTF-8 or Latin-1 word list (one entry a line) as code page 1252.
std::vector<std::string> ReadWordList(const std::string& path);

}  // namespace zb::voicegen
