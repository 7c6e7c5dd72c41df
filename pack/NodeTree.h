#pragma once
// The node tree of a glTF scene, walked with a stack of its own, so that a
// chain of a hundred thousand nodes costs no deeper recursion than one node.

#include <functional>
#include <vector>

#include "pack/NodePlacement.h"

namespace tinygltf {
struct Node;
}

// Raises PackError, naming the node, unless the nodes below `roots` form
// trees: every index exists, no node is its own descendant, none is reached
// twice (a second parent, or a root listed twice). With `everyNode`, every
// node must be reached too: the roots are all nodes without a parent, so one
// they miss lies on or below a cycle.
void CheckNodeTree(const std::vector<tinygltf::Node>& nodes, const std::vector<int>& roots,
                   bool everyNode);

// Calls visit(node, placement) for `root` and each node below it, a parent
// before its children and children in their order, each with its placement
// combined with its parents' below the root's `placement`. The tree must
// have passed CheckNodeTree.
void ForEachNodeBelow(const std::vector<tinygltf::Node>& nodes, int root,
                      const Placement& placement,
                      const std::function<void(int node, const Placement& placement)>& visit);
