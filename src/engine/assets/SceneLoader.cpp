/*
 * Turns the JSON text of a scene or a template into a tree of SceneObjects, in two passes. The
 * first builds the objects and their components and queues the components' field values; the
 * second loads the queue, when references can be looked up. Each load has a FileLoader of its own,
 * so ids, roots and queued fields belong to one file. Templates come from the TemplateLibrary and
 * are copied into the tree. Mistakes found on the way are thrown as LoadError, with the file, the
 * object's path and the field as far as they are known.
 */
#include "engine/assets/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Cloning.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"

namespace escort {

namespace fs = std::filesystem;

// The base class is initialised first, so the message is put together while the parameters still
// hold their text; the members move them away afterwards. Empty parts are left out with their
// separators: "a.json", "Hero", "" and "unknown field" give "a.json: Hero: unknown field". reason_
// keeps the last part alone.
LoadError::LoadError(std::string file, std::string objectPath, std::string field, const std::string& message)
    : std::runtime_error([&] {
          std::string text = file;
          for (const std::string* part : {&objectPath, &field})
              if (!part->empty()) text += (text.empty() ? "" : ": ") + *part;
          return text + (text.empty() ? "" : ": ") + message;
      }()),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      reason_(message)
{
}

namespace {

// Reads one file: builds every object and component first, then sets the fields, so that a
// reference may name any object of the file, before or after it.
class FileLoader final : public ReferenceResolver {
public:
    FileLoader(std::string displayName, TemplateLibrary& templates)
        : file_(std::move(displayName)), templates_(templates)
    {
    }

    Json parse(const std::string& text)
    {
        try {
            return parseJson(text);
        } catch (const Json::exception& e) {  // also numbers out of range, as 1e999
            fail("", "", std::string("not valid JSON: ") + e.what());
        }
    }

    // The JSON must live until this returns, since the queued fields point into it. Keys that are
    // left out keep the defaults of Scene and SceneSettings.
    Scene loadScene(const Json& root)
    {
        Scene scene;
        if (!root.is_object()) fail("", "", "a scene file holds an object with \"objects\"");
        for (const auto& [key, value] : root.items()) {
            if (key == "name") {
                if (!value.is_string()) fail("", "name", "expected a text");
                scene.name = value.get<std::string>();
            } else if (key == "settings") {
                readSettings(value, scene.settings);
            } else if (key == "objects") {
                if (!value.is_array()) fail("", "objects", "expected a list of objects");
                for (const Json& object : value) scene.roots.push_back(build(object, ""));
            } else if (key != "note") {
                fail("", key, "unknown key in a scene file");
            }
        }
        // Reference paths start from these roots, so the list is filled after the last root is
        // built and before any field is set. The pointers stay good as the scene is returned,
        // because moving the vector does not move the objects.
        roots_.clear();
        for (auto& r : scene.roots) roots_.push_back(r.get());
        setFields();
        return scene;
    }

    // The same two passes with a single root, so a path inside a template begins with the root's
    // own name.
    std::unique_ptr<SceneObject> loadTemplate(const Json& root)
    {
        auto object = build(root, "");
        roots_ = {object.get()};
        setFields();
        return object;
    }

    // Called back by the field loaders during the second pass, and by the settings' loaders. A
    // "ref" must be the object's sole key, while a "template" may have a "path" beside it.
    // Anything else is a FieldError, to which the caller adds the place.
    SceneObject& resolve(const Json& reference) override
    {
        if (reference.is_object() && reference.size() == 1 && reference.contains("ref") && reference["ref"].is_string())
            return byPath(reference["ref"].get<std::string>());
        // This gives the library's own object, not a copy as build() makes. Without "path" it is
        // the template's root; with one, the object found by walking down from that root.
        if (reference.is_object() && reference.contains("template") && reference["template"].is_string()) {
            const SceneObject& root = templates_.get(reference["template"].get<std::string>());
            if (!reference.contains("path")) return const_cast<SceneObject&>(root);
            if (!reference["path"].is_string()) throw FieldError("a template's \"path\" is a text");
            SceneObject* at = findPath(const_cast<SceneObject&>(root), reference["path"].get<std::string>());
            if (at == nullptr)
                throw FieldError("no object at " + reference["path"].dump() + " in " + reference["template"].dump());
            return *at;
        }
        throw FieldError("expected a reference {\"ref\": \"Path/To/Object\"}, {\"ref\": \"#id\"} or "
                         "{\"template\": \"templates/file.json\"}, found " +
            describeJsonType(reference));
    }

    void requireSound(const std::string& name) override { templates_.sounds().get(name); }

private:
    // Field values waiting for the second pass. Both pointers are borrowed: the component belongs
    // to the tree being built, the fields to the parsed JSON. The path serves the error messages.
    struct PendingFields {
        Component* component;
        const Json* fields;
        std::string objectPath;
    };

    [[noreturn]] void fail(const std::string& objectPath, const std::string& field, const std::string& message) const
    {
        throw LoadError(file_, objectPath, field, message);
    }

    void readSettings(const Json& j, SceneSettings& settings)
    {
        if (!j.is_object()) fail("", "settings", "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& value = it.value();
            // The bounds are checked on the double, before it is narrowed to a float. The upper
            // one is included: 10 is taken, 10.5 is refused.
            const auto number = [&](float& out, float minimum) {
                if (!value.is_number() || value.get<double>() < minimum || value.get<double>() > 10.0)
                    fail("", "settings." + key, "expected a number from " + std::to_string(minimum) + " to 10");
                out = value.get<float>();
            };
            if (key == "physicsStep") {
                number(settings.physicsStep, 0.001f);
            } else if (key == "maxFrameTime") {
                number(settings.maxFrameTime, 0.001f);
            } else if (key == "music") {
                // The loader may throw either kind of error, and both are thrown again under
                // "settings.music" of this file. The text of a LoadError is kept whole, so the
                // file it names stays in the message.
                try {
                    FieldTraits<SoundName>::load(settings.music, value, *this);
                } catch (const FieldError& e) {
                    fail("", "settings.music", e.what());
                } catch (const LoadError& e) {
                    fail("", "settings.music", e.what());
                }
            } else if (key == "gravity") {
                try {
                    // The numbers are written through the address of x, which relies on x, y and z
                    // lying side by side.
                    loadNumbers(&settings.gravity.x, 3, 3, value, "3 numbers [x, y, z]");
                } catch (const FieldError& e) {
                    fail("", "settings.gravity", e.what());
                }
            } else {
                fail("", "settings." + key, "unknown setting");
            }
        }
    }

    // Builds one object and, by recursion, its children. Roots have depth 0, so an object at depth
    // 64 is still accepted and one at 65 is refused. When something below throws, the unique_ptr
    // frees the part already built.
    std::unique_ptr<SceneObject> build(const Json& j, const std::string& parentPath, int depth = 0)
    {
        if (!j.is_object()) fail(parentPath, "", "expected an object, found " + describeJsonType(j));
        if (depth > kDeepestNesting)
            fail(parentPath, "children", "objects are nested more than " + std::to_string(kDeepestNesting) + " deep");
        std::unique_ptr<SceneObject> object;
        // A name that is not a text counts as missing here, so that the errors below still have a
        // path to show. It is refused later: as a missing name on a plain object, by the key loop
        // on a template instance.
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        const std::string here = parentPath.empty() ? (name.empty() ? "(unnamed)" : name) : parentPath + "/" + name;

        if (j.contains("template")) {
            if (!j["template"].is_string()) fail(here, "template", "expected a file name");
            try {
                // The instance gets a tree of its own, so the names, transforms and fields set
                // below do not reach the library's template.
                object = copyTree(templates_.get(j["template"].get<std::string>()));
            } catch (const LoadError& e) {
                fail(here, "template", e.what());
            }
            // An instance without a name keeps the one its template's root has.
            if (!name.empty()) object->setName(name);
        } else {
            if (name.empty()) fail(here, "name", "every object needs a name");
            object = std::make_unique<SceneObject>(name);
        }
        // Worked out again because the name may have come from the template: under "Level", an
        // unnamed instance of a template whose root is "Coin" has "Level/" above and "Level/Coin"
        // here.
        const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();

        // nlohmann's objects give their members sorted by key, not in the file's order. So
        // "children" and "components" are done before "fields", which can then name a child or
        // component added by the same entry.
        for (const auto& [key, value] : j.items()) {
            if (key == "name" || key == "template" || key == "note") {
                if (key == "name" && !value.is_string()) fail(path, "name", "expected a text");
            } else if (key == "tag") {
                if (!value.is_string()) fail(path, "tag", "expected a text");
                object->setTag(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) fail(path, "active", "expected true or false");
                object->setActive(value.get<bool>());
            } else if (key == "id") {
                if (!value.is_string() || value.get<std::string>().empty()) fail(path, "id", "expected a text");
                // emplace leaves the first entry alone and reports a second use of the id. The ids
                // inside a template's file are not entered here, so "#id" does not reach into an
                // instance.
                if (!ids_.emplace(value.get<std::string>(), object.get()).second)
                    fail(path, "id", "the id " + value.dump() + " is used twice in this file");
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3 v{0.0f};
                // A single number scales all three axes alike: 2 becomes (2, 2, 2). It is wrapped
                // in a list of one so that loadNumbers can check it.
                if (key == "scale" && value.is_number()) {
                    // The same bound as each number of [x, y, z]: 1e300 would be an infinite scale.
                    try {
                        loadNumbers(&v.x, 1, 1, Json::array({value}), "a number");
                    } catch (const FieldError& e) {
                        fail(path, key, e.what());
                    }
                    v = Vec3(v.x);
                } else {
                    try {
                        loadNumbers(&v.x, 3, 3, value, "3 numbers [x, y, z]");
                    } catch (const FieldError& e) {
                        fail(path, key, e.what());
                    }
                }
                if (key == "position") object->setLocalPosition(v);
                if (key == "rotation") object->setLocalEulerAngles(v);
                if (key == "scale") object->setLocalScale(v);
            } else if (key == "components") {
                if (!value.is_array()) fail(path, "components", "expected a list");
                for (const Json& c : value) addComponent(*object, c, path);
            } else if (key == "children") {
                if (!value.is_array()) fail(path, "children", "expected a list");
                // The child's path is built from this object's final name, and on a template
                // instance the child joins those copied from the template.
                for (const Json& c : value) object->addChild(build(c, path, depth + 1));
            } else if (key == "fields") {
                overrideFields(*object, value, path);
            } else {
                fail(path, key, "unknown key of an object");
            }
        }
        return object;
    }

    // The component is made with its type's defaults and put on the object at once; its values
    // wait in the queue. The whole JSON entry is queued, "type" included, which setFields() skips.
    void addComponent(SceneObject& object, const Json& j, const std::string& path)
    {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(path, "components", "each component needs a \"type\"");
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = ComponentRegistry::instance().find(typeName);
        if (type == nullptr) fail(path, typeName, "unknown component type");
        Component& component = object.addComponent(ComponentRegistry::instance().make(*type));
        pending_.push_back({&component, &j, path});
    }

    // On a template instance: {"TypeName": {"field": value}} for components of the instance's
    // root, or {"Child/Path:TypeName": {...}} for those of an object under it.
    void overrideFields(SceneObject& object, const Json& j, const std::string& path)
    {
        if (!j.is_object()) fail(path, "fields", "expected {\"ComponentType\": {\"field\": value}}");
        for (const auto& [key, value] : j.items()) {
            // Split at the last colon, so an object's name may hold one: "Arm:Left:Gun" means the
            // component Gun on "Arm:Left". Without a colon the whole key is a type name and the
            // target is the instance's root.
            const auto colon = key.rfind(':');
            SceneObject* target = &object;
            std::string typeName = key;
            if (colon != std::string::npos) {
                target = findPath(object, key.substr(0, colon));
                typeName = key.substr(colon + 1);
                if (target == nullptr)
                    fail(path, "fields", "no object at \"" + key.substr(0, colon) + "\" in this instance");
            }
            Component* component = nullptr;
            // The first component of that type is taken; a second one of the same type on the
            // object cannot be named this way.
            for (const auto& c : target->components())
                if (c->type().name == typeName) {
                    component = c.get();
                    break;
                }
            if (component == nullptr) fail(path, "fields", "no " + typeName + " on " + target->path());
            if (!value.is_object()) fail(path, "fields." + key, "expected an object of field values");
            // Queued behind the fields of components added by the same entry, so for a field given
            // in both places the override is loaded last and wins. Fields not named here keep the
            // values copied from the template.
            pending_.push_back({component, &value, target == &object ? path : path + "/" + key.substr(0, colon)});
        }
    }

    // The second pass. It needs roots_ and ids_ complete, since loading a field may call
    // resolve(). Entries are loaded in the order they were queued, a later value replacing an
    // earlier one.
    void setFields()
    {
        for (const PendingFields& p : pending_) {
            const TypeInfo& type = p.component->type();
            for (const auto& [key, value] : p.fields->items()) {
                if (key == "type") continue;
                const std::string where = type.name + "." + key;
                // Handled by hand for a Behaviour, whose flag is set directly. On any other
                // component the key goes on to the ordinary field lookup below.
                if (key == "enabled") {
                    auto* behaviour = dynamic_cast<Behaviour*>(p.component);
                    if (behaviour != nullptr) {
                        if (!value.is_boolean()) fail(p.objectPath, where, "expected true or false");
                        behaviour->enabled = value.get<bool>();
                        continue;
                    }
                }
                const FieldInfo* field = type.field(key);
                if (field == nullptr) fail(p.objectPath, where, "unknown field");
                // A known field may still be closed to files; checking before the load leaves the
                // component's value untouched.
                if (field->access() == Access::Runtime)
                    fail(p.objectPath, where, "this field is the game's own state and cannot be set in a file");
                try {
                    field->load(*p.component, value, *this);
                } catch (const FieldError& e) {
                    fail(p.objectPath, where, e.what());
                } catch (const LoadError& e) {
                    // Reached when a field leads to another file that fails, such as a template.
                    // That file's message becomes the reason, behind this file's object and field.
                    fail(p.objectPath, where, e.what());
                }
            }
        }
        pending_.clear();
    }

    // Walks the path one name at a time, and each step must match exactly one object. For
    // "Level/Hero" the roots are searched for "Level", then its children for "Hero". A leading "#"
    // skips the walk and looks in ids_ instead.
    SceneObject& byPath(const std::string& path)
    {
        if (!path.empty() && path[0] == '#') {
            const auto it = ids_.find(path.substr(1));
            if (it == ids_.end()) throw FieldError("no object with the id \"" + path.substr(1) + "\" in this file");
            return *it->second;
        }
        std::vector<SceneObject*> level(roots_.begin(), roots_.end());
        std::stringstream parts(path);
        std::string part;
        std::string walked;
        std::vector<SceneObject*> found;
        bool first = true;
        // A slash at the end adds no part, so "Level/" means "Level". A doubled slash does:
        // "Level//Hero" asks for a child with an empty name.
        while (std::getline(parts, part, '/')) {
            found.clear();
            if (first) {
                for (SceneObject* r : level)
                    if (r->name() == part) found.push_back(r);
            } else {
                for (SceneObject* o : level)
                    for (const auto& c : o->children())
                        if (c->name() == part) found.push_back(c.get());
            }
            walked += (walked.empty() ? "" : "/") + part;
            if (found.empty()) throw FieldError("no object at \"" + walked + "\"");
            // Names need not be unique among siblings, so a path that fits several objects is
            // refused rather than settled by their order.
            if (found.size() > 1)
                throw FieldError("\"" + walked + "\" names " + std::to_string(found.size()) +
                    " objects; give the one you mean an \"id\" and refer to \"#id\"");
            level = found;
            first = false;
        }
        // For an empty path the loop never runs and first stays true, so it is refused even when
        // the file has a single root.
        if (level.size() != 1 || first) throw FieldError("an empty reference path");
        return *level.front();
    }

    // Deeper trees are no level anyone made; refusing them keeps a broken file from exhausting
    // the stack.
    static constexpr int kDeepestNesting = 64;

    std::string file_;
    TemplateLibrary& templates_;
    // Roots and ids are plain pointers into the tree being built, which owns the objects.
    std::vector<SceneObject*> roots_;
    std::map<std::string, SceneObject*> ids_;
    std::vector<PendingFields> pending_;
};

// Only a regular file is read: a device or a pipe given as a scene would be read without end,
// or wait for ever. Asked before opening, since opening a pipe already waits.
std::string readFile(const fs::path& file, const std::string& displayName)
{
    // With the error code, status() reports a missing file instead of throwing. Such a file passes
    // both checks and ends at "cannot open the file".
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) throw LoadError(displayName, "", "", "a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw LoadError(displayName, "", "", "not a regular file (a scene or template is a file of JSON)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(displayName, "", "", "cannot open the file");
    std::stringstream text;
    // An empty file gives an empty text, which the parser then refuses as not valid JSON.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The name shown in errors: a file under the assets folder is named from there, as
// "scenes/runner.json". One outside it, where the relative path would start with "..", or one that
// cannot be made relative, is shown as given.
std::string displayNameOf(const fs::path& file, const fs::path& assets)
{
    std::error_code ec;
    const fs::path relative = fs::relative(file, assets, ec);
    if (!ec && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return file.generic_string();
}

Scene loadSceneText(const std::string& text, const std::string& displayName, TemplateLibrary& templates)
{
    FileLoader loader(displayName, templates);
    // The parsed JSON is a temporary that lives to the end of this statement, long enough for the
    // queued pointers into it.
    return loader.loadScene(loader.parse(text));
}

Scene loadSceneFile(const fs::path& file, TemplateLibrary& templates)
{
    return loadSceneAsOnceRead(file, readFile(file, displayNameOf(file, templates.assets())), templates);
}

// Takes the text from the caller and does not read the file again, so source is exactly what was
// parsed. The text is moved only after the load has used it. A scene without a name takes the
// file's: "runner.json" gives "runner".
Scene loadSceneAsOnceRead(const fs::path& file, std::string text, TemplateLibrary& templates)
{
    Scene scene = loadSceneText(text, displayNameOf(file, templates.assets()), templates);
    scene.file = file;
    scene.source = std::move(text);
    if (scene.name.empty()) scene.name = file.stem().string();
    return scene;
}

std::unique_ptr<SceneObject> loadTemplateText(
    const std::string& text, const std::string& displayName, TemplateLibrary& templates)
{
    FileLoader loader(displayName, templates);
    return loader.loadTemplate(loader.parse(text));
}

std::unique_ptr<SceneObject> loadTemplateFile(const fs::path& file, TemplateLibrary& templates)
{
    const std::string name = displayNameOf(file, templates.assets());
    return loadTemplateText(readFile(file, name), name, templates);
}

// A bare name such as "runner" becomes scenes/runner.json under the assets. Anything with an
// extension or a folder, as "runner.json" or "levels/runner", is taken as a path and returned
// unchanged, without looking in the assets. A dot in a bare name counts as an extension too:
// "level.2" is a path.
fs::path sceneFileFor(const std::string& nameOrPath, const fs::path& assets)
{
    const fs::path given(nameOrPath);
    if (given.has_extension() || given.has_parent_path()) return given;
    return assets / "scenes" / (nameOrPath + ".json");
}

}  // namespace escort
