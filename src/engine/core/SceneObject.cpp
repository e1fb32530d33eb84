/*
 * Keeps the scene tree and works out world transforms from local ones. World position, rotation
 * and scale are not stored: each getter walks up parent_, and the setters convert back to local
 * values. Changes of transform or parent end in moved(), which marks the whole subtree. An object
 * with a world also reports renames, retags, switching and new components to it, after its own
 * fields have changed.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"

namespace escort {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) { }

SceneObject::~SceneObject()
{
    // Runs before the members are destroyed, so a Ref to this object already reads as empty while
    // its children and components are being torn down.
    line_.end();
}

// The world keeps lists of objects by name and tag (ObjectIndex.h): a live object tells it.
void SceneObject::setName(std::string name)
{
    if (world_ == nullptr) {
        name_ = std::move(name);
        return;
    }
    // The index is told once name_ holds the new value; `before` keeps the old text alive for the
    // string_view passed to it.
    const std::string before = std::exchange(name_, std::move(name));
    world_->index().renamed(*this, before);
}

void SceneObject::setTag(std::string tag)
{
    if (world_ == nullptr) {
        tag_ = std::move(tag);
        return;
    }
    const std::string before = std::exchange(tag_, std::move(tag));
    world_->index().retagged(*this, before);
}

bool SceneObject::isActive() const noexcept
{
    for (const SceneObject* o = this; o != nullptr; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (world_ == nullptr) return;
    world_->switched(*this);
    // An object switched on under a parent that is off is reported as switched but not as
    // activated.
    if (active && isActive()) world_->activated(*this);
}

SceneObject& SceneObject::child(std::size_t index) const
{
    if (index >= children_.size()) indexOutOfRange(index, children_.size());
    return *children_[index];
}

SceneObject* SceneObject::findChild(std::string_view name) const noexcept
{
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child)
{
    child->parent_ = this;
    child->moved();
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child)
{
    // Finds direct children only. The caller receives ownership, so dropping the result destroys
    // the child and all under it.
    const auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> detached = std::move(*it);
    children_.erase(it);
    detached->parent_ = nullptr;
    detached->moved();
    return detached;
}

void SceneObject::moved() noexcept
{
    ++placement_;
    // Having a follow record implies a world with a follower: neither pointer is checked here.
    if (followRecord_ != kNotFollowed) world_->follower()->moved(followRecord_);
    for (const auto& c : children_) c->moved();
}

SceneObject& SceneObject::root() noexcept
{
    SceneObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return *o;
}

const SceneObject& SceneObject::root() const noexcept
{
    const SceneObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return *o;
}

Vec3 SceneObject::localEulerAngles() const
{
    return eulerFromRotation(localRotation_);
}

void SceneObject::setLocalEulerAngles(Vec3 degrees)
{
    localRotation_ = rotationFromEuler(degrees);
    moved();
}

Mat4 SceneObject::localMatrix() const
{
    return composeTransform(localPosition_, localRotation_, localScale_);
}

Mat4 SceneObject::localToWorld() const
{
    Mat4 m = localMatrix();
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 SceneObject::position() const
{
    if (parent_ == nullptr) return localPosition_;
    // The w of 1 lets the parent's translation apply: local (1,0,0) under an unrotated root at
    // (10,0,0) with scale 2 gives (12,0,0).
    return Vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void SceneObject::setPosition(Vec3 world)
{
    if (parent_ == nullptr)
        localPosition_ = world;
    else
        localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(world, 1.0f));
    moved();
}

Quat SceneObject::rotation() const
{
    Quat r = localRotation_;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

void SceneObject::setRotation(Quat world)
{
    const Quat parentRotation = parent_ == nullptr ? kNoRotation : parent_->rotation();
    // World is parent * local, so local is inverse(parent) * world; normalizing keeps rounding
    // errors from building up.
    localRotation_ = glm::normalize(glm::inverse(parentRotation) * world);
    moved();
}

Engine* SceneObject::engine() const noexcept
{
    return world_ != nullptr ? &world_->engine() : nullptr;
}

Vec3 SceneObject::lossyScale() const
{
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation: a child turned 90 degrees about z under a
    // parent scaled (2,1,1) still reports (2,1,1).
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) s *= p->localScale_;
    return s;
}

void SceneObject::translate(Vec3 offset)
{
    // The offset is in world units: under a parent of scale 2, moving by 1 changes the local
    // position by 0.5.
    setPosition(position() + rotation() * offset);
}

void SceneObject::rotate(Vec3 degrees)
{
    // The turn is multiplied on the right to act about the object's own axes; on the left it would
    // act about the parent's.
    setLocalRotation(localRotation_ * rotationFromEuler(degrees));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component)
{
    // The owner is set before the world hears of the component, so componentAdded can reach the
    // object through it.
    component->object_ = this;
    components_.push_back(std::move(component));
    Component& added = *components_.back();
    if (world_ != nullptr) world_->componentAdded(added);
    return added;
}

std::string SceneObject::path() const
{
    std::string p = name_;
    for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void missingComponent(const SceneObject& object, const char* typeName)
{
    missingReference("no " + std::string(typeName) + " on " + object.path());
}

}  // namespace escort
