#pragma once
#include <algorithm>
#include <string>

// Lists of byte strings kept free of duplicates; strings are equal when their bytes are (case counts).
// Work on any sequence of std::string (vector, list, deque).

template <class List>
bool StringListContains(const List& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

template <class List>
bool StringListAddUnique(List& list, const std::string& value) {
  if (StringListContains(list, value)) return false;
  list.push_back(value);
  return true;
}

template <class List, class Other>
void StringListAddUniqueAll(List& list, const Other& other) {
  for (const std::string& value : other) StringListAddUnique(list, value);
}

// Removes the first equal string.
template <class List>
bool StringListRemove(List& list, const std::string& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
