/*
 * Holds a game's text and number variables in two maps keyed by name. Every set marks
 * unsavedChanges, but a removal marks it only when the key was present. Reads use find, so an
 * absent key yields "" or 0 and adds nothing to either map.
 */
#include "state/variable_store.hpp"

std::string VariableStore::getText(const std::string& key) const
{
    const auto found = textVariables.find(key);
    return found == textVariables.end() ? std::string() : found->second;
}

void VariableStore::setText(const std::string& key, const std::string& value)
{
    unsavedChanges = true;
    textVariables[key] = value;
}

void VariableStore::removeText(const std::string& key)
{
    if (textVariables.erase(key) > 0)
        unsavedChanges = true;
}

std::int32_t VariableStore::getNumber(const std::string& key) const
{
    const auto found = numberVariables.find(key);
    return found == numberVariables.end() ? 0 : found->second;
}

void VariableStore::setNumber(std::int32_t value, const std::string& key)
{
    unsavedChanges = true;
    numberVariables[key] = value;
}

void VariableStore::removeNumber(const std::string& key)
{
    if (numberVariables.erase(key) > 0)
        unsavedChanges = true;
}

std::string VariableStore::getVariableAsText(const std::string& key) const
{
    // Text is looked up first, so a key held in both maps reads as its text and the number is
    // never shown.
    const auto text = textVariables.find(key);
    if (text != textVariables.end())
        return text->second;
    const auto number = numberVariables.find(key);
    return number == numberVariables.end() ? std::string() : std::to_string(number->second);
}
