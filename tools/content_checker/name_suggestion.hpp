#pragma once
#include <set>
#include <string>

// The number of single-byte insertions, deletions and replacements that turn one text into the other.
std::size_t editDistance(const std::string& a, const std::string& b);

// The known name nearest to a misspelt one, or "" when none is near enough to
// be a likely misspelling (at most a third of the name's bytes, and at least
// one, differ). Ties go to the name that sorts first.
std::string nearestName(const std::string& name, const std::set<std::string>& known);

// " (did you mean 'x'?)", or "" when no known name is near.
std::string didYouMean(const std::string& name, const std::set<std::string>& known);
