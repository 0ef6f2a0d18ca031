#pragma once
#include "script/action.hpp"
#include "script/condition_parser.hpp"

#include <memory>
#include <string>
#include <vector>

// The parsed tree of a dialogue sequence. Plain records: the speech manager
// walks them, nothing in them behaves. Every node knows its kind and how far
// it has been played (`progress`, whose meaning depends on the kind).

enum class NodeKind { Text, Choice, Block, Action, Command, Input, Condition };

struct SequenceNode {
    explicit SequenceNode(NodeKind nodeKind) : kind(nodeKind) {}
    SequenceNode(const SequenceNode&) = delete;
    SequenceNode& operator=(const SequenceNode&) = delete;
    SequenceNode(SequenceNode&&) = default;
    SequenceNode& operator=(SequenceNode&&) = default;
    virtual ~SequenceNode() = default;

    NodeKind kind;
    int progress = 0;
};

// A run of entries; progress counts the children already started.
struct BlockNode final : SequenceNode {
    BlockNode() : SequenceNode(NodeKind::Block) {}
    std::vector<std::unique_ptr<SequenceNode>> children;
};

// "*": a text revealed letter by letter (a UTF-8 letter whole); progress counts the bytes shown.
struct TextNode final : SequenceNode {
    explicit TextNode(std::string content) : SequenceNode(NodeKind::Text), text(std::move(content)) {}
    std::string text;
};

// ">": a prompt, the choice texts and one branch per choice.
// progress counts the bytes shown of the prompt, then of the choice being revealed.
struct ChoiceNode final : SequenceNode {
    ChoiceNode() : SequenceNode(NodeKind::Choice) {}
    std::string prompt;
    std::vector<std::string> choices;
    std::vector<BlockNode> branches;
};

// "/": one action record, triggered when the entry is reached.
struct ActionNode final : SequenceNode {
    explicit ActionNode(std::unique_ptr<Action> built) : SequenceNode(NodeKind::Action), action(std::move(built)) {}
    std::unique_ptr<Action> action;
};

// "#": a command for the speech scene: "FACE <name>" (a portrait) or "END" (the end screen).
struct CommandNode final : SequenceNode {
    explicit CommandNode(std::string text) : SequenceNode(NodeKind::Command), command(std::move(text)) {}
    std::string command;
};

// "?": a prompt and the text variable that receives the typed answer;
// progress counts the bytes shown of the prompt.
struct InputNode final : SequenceNode {
    InputNode(std::string promptText, std::string targetName)
        : SequenceNode(NodeKind::Input), prompt(std::move(promptText)), target(std::move(targetName)) {}
    std::string prompt;
    std::string target;
};

// ":": a condition and one branch per outcome.
struct ConditionNode final : SequenceNode {
    explicit ConditionNode(std::unique_ptr<ConditionParser> parsed)
        : SequenceNode(NodeKind::Condition), condition(std::move(parsed)) {}
    std::unique_ptr<ConditionParser> condition;
    std::vector<BlockNode> branches;
};
