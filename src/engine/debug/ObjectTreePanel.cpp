/*
 * Draws the object tree in the upper half of the current window and the picked object's details
 * below it. The tree is drawn first and a click there sets the pick, so the details follow it
 * within the same frame.
 */
#include "engine/debug/ObjectTreePanel.h"

#include <imgui.h>

#include "engine/Engine.h"
#include "engine/core/TypeInfo.h"

namespace escort::debug {

// Values are turned to text at the time of the call, so the result holds no pointers into the
// object. A behaviour's enabled flag is put in by hand ahead of the reflected fields.
std::vector<ComponentFields> fieldsOf(const SceneObject& object)
{
    std::vector<ComponentFields> components;
    for (const auto& component : object.components()) {
        ComponentFields shown;
        const TypeInfo& type = component->type();
        shown.type = type.name;
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            shown.fields.emplace_back("enabled", behaviour->enabled ? "true" : "false");
        for (const auto& field : type.fields) shown.fields.emplace_back(field->name(), field->dump(*component).dump());
        components.push_back(std::move(shown));
    }
    return components;
}

void ObjectTreePanel::node(SceneObject& object)
{
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (picked_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.isActive()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
    // The object's address serves as the ImGui id, so siblings of the same name open and close
    // separately.
    const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.name().c_str());
    if (!object.isActive()) ImGui::PopStyleColor();
    // A click that opens or closes the node leaves the pick as it was.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) picked_ = object;
    // Only an open node has pushed a tree level, so only an open node may reach TreePop; a leaf
    // counts as open.
    if (!open) return;
    for (std::size_t i = 0; i < object.childCount(); ++i) node(*object.children()[i]);
    ImGui::TreePop();
}

void ObjectTreePanel::draw(Engine& engine)
{
    const float height = ImGui::GetContentRegionAvail().y * 0.5f;
    ImGui::BeginChild("tree", ImVec2(0.0f, height), true);
    for (const auto& root : engine.roots()) node(*root);
    for (const auto& root : engine.keptAcrossLoads()) node(*root);
    ImGui::EndChild();
    SceneObject* object = picked_.get();
    if (object == nullptr) {
        ImGui::TextDisabled("pick an object");
        return;
    }
    ImGui::Text("%s", object->path().c_str());
    if (!object->tag().empty()) ImGui::Text("tag %s", object->tag().c_str());
    const glm::vec3 p = object->localPosition();
    ImGui::Text("position %.2f %.2f %.2f", double(p.x), double(p.y), double(p.z));
    ImGui::BeginChild("fields");
    for (const ComponentFields& component : fieldsOf(*object)) {
        if (!ImGui::CollapsingHeader(component.type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (const auto& [name, value] : component.fields) ImGui::TextWrapped("%s: %s", name.c_str(), value.c_str());
    }
    ImGui::EndChild();
}

}  // namespace escort::debug
