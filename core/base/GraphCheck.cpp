#include "core/base/GraphCheck.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/base/Attributes.h"
#include "core/base/CoreAction.h"
#include "core/base/Extensions.h"
#include "core/base/Ports.h"

namespace Vorn::Core::Base {

using Engine::Reflection::FieldInfo;
using Engine::Reflection::Registry;
using Interfaces::ICoreNode;

namespace {

// "Delay (_serializedActions[3])": the node's type and the last step of its entry's path,
// which is how the file shows it.
std::string NameOf(const GraphCheck::StoredNode& stored) {
  const auto instance = CoreNodeExtensions::InstanceOf(*stored.node);
  const std::string type = instance ? instance.Type()->ShortName() : std::string("node");
  std::string entry = stored.path;
  for (const std::string tail : {".fields", ".SerializedData"}) {
    if (entry.size() > tail.size() && entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0) {
      entry.erase(entry.size() - tail.size());
    }
  }
  const auto dot = entry.rfind('.');
  return type + " (" + (dot == std::string::npos ? entry : entry.substr(dot + 1)) + ")";
}

struct Edge {
  std::size_t to;
  std::string at;  // the connection's path
};

}  // namespace

void GraphCheck::Check(const std::vector<StoredNode>& nodes, const std::string& objectName, Engine::LoadScope& scope) {
  std::unordered_map<std::string, std::size_t> byId;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string& id = nodes[i].node->NodeID();
    if (id.empty()) continue;
    auto [it, added] = byId.emplace(id, i);
    if (!added) {
      scope.ReportAt(nodes[i].path + "._nodeID", "the node id '" + id + "' of " + NameOf(nodes[i]) +
                                                     " is also the id of " + NameOf(nodes[it->second]) + " on '" +
                                                     objectName + "'; connections to it reach only the first");
    }
  }

  const auto* actionType = Registry::Global().Find<CoreAction>();
  const FieldInfo* execute = actionType ? actionType->FindField("Execute") : nullptr;
  if (!execute) return;
  std::vector<bool> action(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) action[i] = dynamic_cast<CoreAction*>(nodes[i].node) != nullptr;
  // Only a connection into an action's Execute is known to run on at once; other input
  // ports (a Delay's Call) may only start something for later, as do output ports marked
  // Later() (a wait's end, fired by its routine).
  std::vector<std::vector<Edge>> edges(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!action[i]) continue;
    ICoreNode& from = *nodes[i].node;
    for (const FieldInfo* field : CoreNodeExtensions::GetPortsAsFields<OutputCorePort>(from)) {
      if (field->Has<Attributes::LaterPortAttribute>()) continue;
      auto* port = static_cast<OutputCorePort*>(CoreNodeExtensions::ConvertFieldInfoToPort(from, field));
      if (!port) continue;
      for (std::size_t c = 0; c < port->Connections.size(); ++c) {
        const InputCorePort& entry = port->Connections[c];
        auto target = byId.find(entry.ParentID());
        if (target == byId.end() || !action[target->second]) continue;
        ICoreNode& to = *nodes[target->second].node;
        const auto instance = CoreNodeExtensions::InstanceOf(to);
        if (!instance || CoreNodeExtensions::GetPortByID(to, entry.PortID()) != instance.FieldAddress(*execute)) {
          continue;
        }
        edges[i].push_back(
            {target->second, nodes[i].path + "." + field->name + ".Connections[" + std::to_string(c) + "]"});
      }
    }
  }

  // A depth-first walk; an edge back to a node on the walk closes a ring.
  enum class Mark { New, OnWalk, Done };
  std::vector<Mark> marks(nodes.size(), Mark::New);
  std::set<std::vector<std::size_t>> reported;
  struct Step {
    std::size_t node;
    std::size_t next = 0;
  };
  for (std::size_t start = 0; start < nodes.size(); ++start) {
    if (!action[start] || marks[start] != Mark::New) continue;
    std::vector<Step> walk{{start}};
    marks[start] = Mark::OnWalk;
    while (!walk.empty()) {
      Step& step = walk.back();
      if (step.next == edges[step.node].size()) {
        marks[step.node] = Mark::Done;
        walk.pop_back();
        continue;
      }
      const Edge& edge = edges[step.node][step.next++];
      if (marks[edge.to] == Mark::New) {
        marks[edge.to] = Mark::OnWalk;
        walk.push_back({edge.to});
        continue;
      }
      if (marks[edge.to] != Mark::OnWalk) continue;
      // The ring: from edge.to along the walk to here, and back.
      auto first = std::find_if(walk.begin(), walk.end(), [&](const Step& s) { return s.node == edge.to; });
      std::vector<std::size_t> ring;
      for (auto it = first; it != walk.end(); ++it) ring.push_back(it->node);
      std::vector<std::size_t> key = ring;
      std::sort(key.begin(), key.end());
      if (!reported.insert(key).second) continue;
      std::string chain;
      for (std::size_t n : ring) chain += NameOf(nodes[n]) + " → ";
      chain += NameOf(nodes[edge.to]);
      // Reported at the first connection of the ring, the one leaving edge.to.
      const std::string at = ring.size() == 1 ? edge.at : edges[first->node][first->next - 1].at;
      scope.ReportAt(at, "the chain comes back to where it started on '" + objectName + "': " + chain +
                             "; each action's Execute runs the next at once, so it never ends (at run time it is "
                             "stopped as too deep)");
    }
  }
}

}  // namespace Vorn::Core::Base
