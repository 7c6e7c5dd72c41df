/*
 * Walks glTF node trees with explicit stacks in place of recursion. CheckNodeTree proves that the
 * nodes form trees, and ForEachNodeBelow relies on that: it tests neither indices nor repeats, so
 * on a cycle it would not end. Both push children in reverse, so that the first child is popped
 * first.
 */
#include "pack/NodeTree.h"

#include <tiny_gltf.h>

#include <algorithm>

#include "pack/PackScene.h"

namespace {

std::string NodeText(const std::vector<tinygltf::Node>& nodes, int index) {
  return "node " + std::to_string(index) + " \"" + nodes[static_cast<size_t>(index)].name + "\"";
}

}  // namespace

void CheckNodeTree(const std::vector<tinygltf::Node>& nodes, const std::vector<int>& roots,
                   bool everyNode) {
  enum class State : unsigned char { Unseen, Open, Done };
  std::vector<State> states(nodes.size(), State::Unseen);
  // A node is pushed to be opened and, once open, again to be closed when
  // everything below it has been walked.
  struct Step {
    int Node;
    bool Close;
  };
  std::vector<Step> stack;
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.push_back({*root, false});
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    if (step.Node < 0 || static_cast<size_t>(step.Node) >= nodes.size())
      throw PackError("node " + std::to_string(step.Node) + " does not exist");
    State& state = states[static_cast<size_t>(step.Node)];
    if (step.Close) {
      state = State::Done;
      continue;
    }
    // A node stays open until its closing step is popped, and whatever is popped before that lies
    // below it. Meeting an open node again therefore means a cycle, while a closed one was reached
    // by a second way.
    if (state == State::Open)
      throw PackError(NodeText(nodes, step.Node) +
                      " is its own descendant: the node tree has a cycle");
    if (state == State::Done)
      throw PackError(NodeText(nodes, step.Node) +
                      " is reached twice: it has two parents or is listed twice");
    state = State::Open;
    // Pushed before the children, so it is popped after the last of them.
    stack.push_back({step.Node, true});
    const std::vector<int>& children = nodes[static_cast<size_t>(step.Node)].children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.push_back({*child, false});
  }
  if (!everyNode) return;
  const auto missed = std::find(states.begin(), states.end(), State::Unseen);
  if (missed != states.end())
    throw PackError(NodeText(nodes, static_cast<int>(missed - states.begin())) +
                    " lies on or below a cycle of the node tree");
}

void ForEachNodeBelow(const std::vector<tinygltf::Node>& nodes, int root,
                      const Placement& placement,
                      const std::function<void(int node, const Placement& placement)>& visit) {
  std::vector<std::pair<int, Placement>> stack{{root, placement}};
  while (!stack.empty()) {
    // Copied, not referenced: pop_back destroys the element, and the pushes below may move the
    // stack.
    const auto [index, placed] = stack.back();
    stack.pop_back();
    visit(index, placed);
    const std::vector<int>& children = nodes[static_cast<size_t>(index)].children;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      stack.emplace_back(*child,
                         Combined(placed, NodePlacement(nodes[static_cast<size_t>(*child)])));
  }
}
