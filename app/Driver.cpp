// The automation driver: carries out script commands on a world frame by frame.
#include "app/Driver.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/ApplicationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/services/Renderer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace app {

using json = nlohmann::ordered_json;

namespace {

// The start scene is built at the end of the first frame; the second frame starts its
// behaviours and lays out its widgets, so lines that look at the game wait for both.
constexpr long long kStartFrames = 2;
// Numbers this close count as equal in every comparison. Found 0.9995 against 1: equal and "less
// or equal" hold, "less" does not.
constexpr double kNumberTolerance = 1e-3;

// Thrown by RunFrames when the frame callback returns false. It unwinds from any depth of a
// command to Run, which reports the run as stopped, not failed.
struct StopRun {};
// Ends the script at the current line. isExpect tells an expectation that did not hold from a line
// that could not be carried out; Run prints a different word for each.
struct LineFailure {
    bool isExpect;
    std::string message;
};

[[noreturn]] void FailLine(std::string message) {
    throw LineFailure{false, std::move(message)};
}

bool IsOrdering(CompareOp op) {
    return op == CompareOp::Less || op == CompareOp::LessEqual || op == CompareOp::Greater ||
           op == CompareOp::GreaterEqual;
}

bool CompareNumbers(double found, CompareOp op, double want) {
    bool equal = std::fabs(found - want) <= kNumberTolerance;
    switch (op) {
        case CompareOp::Equal:
            return equal;
        case CompareOp::NotEqual:
            return !equal;
        case CompareOp::Less:
            return found < want && !equal;
        case CompareOp::LessEqual:
            return found < want || equal;
        case CompareOp::Greater:
            return found > want && !equal;
        case CompareOp::GreaterEqual:
            return found > want || equal;
        // Compare settles this operator on text before it gets here.
        case CompareOp::Contains:
            return false;
    }
    return false;
}

// Strings come back bare, without JSON quotes, so they compare directly with the script's text;
// other values use their JSON form, such as 3, true or null.
std::string AsText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

std::optional<double> AsNumber(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // The whole string must be a finite number: "12" gives 12, while "12 coins", "inf" and an
        // empty string give nothing.
        if (!s.empty() && end == s.c_str() + s.size() && std::isfinite(v)) return v;
    }
    return std::nullopt;
}

json Vec(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json Vec(glm::vec2 v) {
    return json::array({v.x, v.y});
}

// JSON escaping shows quotes and line breaks in a text visibly, so a failure message stays on one
// line.
std::string Quote(const std::string& text) {
    return json(text).dump();
}

std::string DescribeExpectation(const Expected& e) {
    return fmt::format("{} {}", OpText(e.op), e.number ? e.text : Quote(e.text));
}

engine::Text* TextOf(const engine::GameObject& object) {
    if (auto* t = object.GetComponent<engine::Text>()) return t;
    return object.GetComponentInChildren<engine::Text>();  // a button's label
}

json PrefValue(const engine::SettingsStore& store, const std::string& key) {
    if (store.IsInt(key)) return store.GetInt(key);
    return store.GetString(key);
}

// Follows "a.b.0.c" through objects and arrays; null when a step is missing.
const json* FindField(const json& root, const std::string& dotted) {
    const json* node = &root;
    std::stringstream parts(dotted);
    std::string part;
    // For "items.0.name" the steps are a key, an array index and a key. An empty path takes no
    // step and yields the root itself.
    while (std::getline(parts, part, '.')) {
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            char* end = nullptr;
            unsigned long index = std::strtoul(part.c_str(), &end, 10);
            // Rejects an empty step, trailing characters as in "1x", and an index past the end.
            // "-1" wraps to a huge number in strtoul and fails the size check too.
            if (part.empty() || *end || index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            return nullptr;
        }
    }
    return node;
}

}  // namespace

// The order of the tests decides the meaning: "contains" works on the text form of any value, then
// booleans, then orderings, and equality last.
bool Compare(const json& found, const Expected& e) {
    if (e.op == CompareOp::Contains) return AsText(found).find(e.text) != std::string::npos;
    if (found.is_boolean()) {
        // A boolean equals just the words true and false, never 1 or 0, and any ordering on it
        // fails.
        bool same = (e.text == (found.get<bool>() ? "true" : "false"));
        return e.op == CompareOp::Equal ? same : e.op == CompareOp::NotEqual ? !same : false;
    }
    if (IsOrdering(e.op)) {
        // An ordering accepts a string that reads as a number, so a stored "12" is greater than 5.
        // If either side is no number the expectation fails.
        auto n = AsNumber(found);
        return n && e.number && CompareNumbers(*n, e.op, *e.number);
    }
    // Equality is numeric just when the found value is itself a number: a found 1 equals an
    // expected 1.0, but the string "1" does not, since strings are compared character by
    // character.
    bool same = found.is_number() && e.number
                    ? CompareNumbers(found.get<double>(), CompareOp::Equal, *e.number)
                    : AsText(found) == e.text;
    return e.op == CompareOp::Equal ? same : !same;
}

Driver::Driver(engine::World& world, const GameProbe& probe, std::function<bool(double)> runFrame)
    : world_(world), probe_(probe), runFrame_(std::move(runFrame)), frameSeconds_(1.0 / kScriptFrameRate) {}

// Carries out the commands in order until the first one that fails, a quit, or the end of the
// script. Frames run inside the commands, so a stop can come in the middle of one; the two
// exceptions are turned into outcomes here.
RunOutcome Driver::Run(const Script& script) {
    for (const Command& c : script.commands) {
        try {
            if (c.kind == Command::Kind::Quit) {
                // Quitting at frame N leaves N - 1 frames run since the origin, the same count at
                // which other lines for frame N queue their events.
                if (c.atFrame >= 0) RunUntilFrame(frameOrigin_ + c.atFrame - 1, c.line);
                return RunOutcome::Finished;
            }
            Execute(c);
        } catch (const StopRun&) {
            return RunOutcome::Stopped;
        } catch (const LineFailure& f) {
            std::fprintf(stderr, "%s failed at line %d: %s\n", f.isExpect ? "expect" : "script", c.line,
                         f.message.c_str());
            return RunOutcome::Failed;
        }
    }
    return RunOutcome::Finished;
}

// A count of zero or less runs nothing, which EnsureStarted and RunUntilFrame rely on. Every frame
// uses the current frameSeconds_.
void Driver::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i)
        if (!runFrame_(frameSeconds_)) throw StopRun{};
}

void Driver::EnsureStarted() {
    if (started_) return;
    // Set before the frames run, so the wait happens once. Frames that earlier lines already ran
    // are subtracted: after one frame, one more runs; after five, none.
    started_ = true;
    RunFrames(kStartFrames - world_.time().frameCount);
}

// Recorded lines keep their own time: they never wait for the start frames.
bool KeepsItsOwnTime(Command::Kind kind) {
    using Kind = Command::Kind;
    switch (kind) {
        case Kind::SetPref:
        case Kind::ExpectPref:
        case Kind::Wait:
        case Kind::Frames:
        case Kind::Tick:
        case Kind::Clock:
        case Kind::ResetPrefs:
        case Kind::WaitScene:
        case Kind::RandomState:
        case Kind::FixedStepCarry:
            return true;
        // A new kind of command waits for the start frames unless it is added to the list above.
        default:
            return false;
    }
}

// Lines tied to a frame go to ExecuteAtFrame and skip the start wait, because their frame number
// already fixes the timing. The others run here one after another, each running the frames it
// needs.
void Driver::Execute(const Command& c) {
    using Kind = Command::Kind;
    auto& input = world_.GetSystem<engine::InputSystem>();
    if (c.atFrame >= 0) {
        RunUntilFrame(frameOrigin_ + c.atFrame - 1, c.line);
        ExecuteAtFrame(c);
        return;
    }
    if (!KeepsItsOwnTime(c.kind)) EnsureStarted();
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Frames:
            RunFrames(c.frames);
            break;
        case Kind::Tap: {
            glm::vec2& at = pointers_[c.pointer];
            // The target is looked up once, so the release lands where the press did even if the
            // object moves in the frame between.
            at = Resolve(c.a);
            input.PointerDown(c.pointer, at);
            // Press and release go into separate frames, so the game sees the pointer held for one
            // frame; a tap takes two frames in all.
            RunFrames(1);
            input.PointerUp(c.pointer, at);
            RunFrames(1);
            break;
        }
        case Kind::Down:
            pointers_[c.pointer] = Resolve(c.a);
            input.PointerDown(c.pointer, pointers_[c.pointer]);
            RunFrames(1);
            break;
        case Kind::Move:
            Glide(c.pointer, Resolve(c.a), c.frames);
            break;
        case Kind::Up:
            // Without a target, the pointer is released where the last line left it.
            if (c.a.point || !c.a.path.empty()) pointers_[c.pointer] = Resolve(c.a);
            input.PointerUp(c.pointer, pointers_[c.pointer]);
            RunFrames(1);
            break;
        case Kind::Drag: {
            glm::vec2 from = Resolve(c.a);
            glm::vec2 to = Resolve(c.b);  // aimed before the press moves anything
            pointers_[c.pointer] = from;
            input.PointerDown(c.pointer, from);
            RunFrames(1);
            // With 10 frames given, the whole drag takes 12: one for the press, ten for the moves
            // and one for the release. Glide leaves the pointer exactly on the second target.
            Glide(c.pointer, to, c.frames);
            input.PointerUp(c.pointer, pointers_[c.pointer]);
            RunFrames(1);
            break;
        }
        case Kind::Key:
            input.KeyDown(c.key);
            // Lets the program react to a key itself, besides the game's input; the hook may be
            // unset.
            if (onKey) onKey(c.key);
            RunFrames(1);
            input.KeyUp(c.key);
            RunFrames(1);
            break;
        case Kind::SetPref: {
            auto* store = world_.services().settings;
            if (!store) FailLine("no settings store is open");
            bool ok = c.prefType == PrefType::Int ? store->SetInt(c.name, c.intValue)
                                                  : store->SetString(c.name, c.value);
            if (!ok) FailLine(fmt::format("could not write pref '{}': {}", c.name, store->LastError()));
            break;
        }
        case Kind::Expect:
            CheckObject(c);
            break;
        case Kind::ExpectPref:
            CheckPref(c);
            break;
        case Kind::ExpectRecord:
            CheckRecord(c);
            break;
        case Kind::ExpectScene: {
            // With no active scene the name is empty, so the comparison fails with a readable
            // message instead of touching a null scene.
            std::string scene = world_.activeScene() ? world_.activeScene()->name : "";
            if (scene != c.name)
                throw LineFailure{true, fmt::format("scene {}, found {}", Quote(c.name), Quote(scene))};
            break;
        }
        case Kind::Dump:
            WriteDump(c.name);
            break;
        case Kind::Screenshot:
            Screenshot(c.name);
            break;
        // Run ends the script on this kind before it would call Execute.
        case Kind::Quit:
            break;
        default:
            ExecuteRecordingLine(c);
            break;
    }
}

// Runs frames until `frame` frames have run; a line whose frame has passed is a fault of the
// script (its lines are out of order).
void Driver::RunUntilFrame(long long frame, int line) {
    // With the origin at frame 100, "at 5" asks for 104: frames run until the count is 104 and the
    // line's event is then queued for the next one.
    const long long now = world_.time().frameCount;
    if (now > frame)
        FailLine(fmt::format("at {} comes after frame {} (line {} is out of order)", frame + 1 - frameOrigin_,
                             now - frameOrigin_, line));
    // Zero when the count is already right, so several lines can put their events into the same
    // frame.
    RunFrames(frame - now);
}

// The events of one frame: queued for it without running a frame.
void Driver::ExecuteAtFrame(const Command& c) {
    using Kind = Command::Kind;
    auto& input = world_.GetSystem<engine::InputSystem>();
    glm::vec2& at = pointers_[c.pointer];
    switch (c.kind) {
        case Kind::Down:
            at = Resolve(c.a);
            input.PointerDown(c.pointer, at);
            return;
        case Kind::Move:
            // The pointer jumps here in one step; a recording spells out its path with one move
            // line per frame, and gliding would run frames.
            at = Resolve(c.a);
            input.PointerMove(c.pointer, at);
            return;
        case Kind::Up:
            if (c.a.point || !c.a.path.empty()) at = Resolve(c.a);
            input.PointerUp(c.pointer, at);
            return;
        case Kind::KeyDown:
            input.KeyDown(c.key);
            if (onKey) onKey(c.key);
            return;
        case Kind::KeyUp:
            input.KeyUp(c.key);
            return;
        default: {
            // The command is copied because the caller's is const and must keep its own frame
            // count.
            Command once = c;
            once.frames = 0;  // a line at a frame runs no frames of its own
            ExecuteRecordingLine(once);
            return;
        }
    }
}

// Serves both callers: through Execute a line runs its frames, through ExecuteAtFrame its event is
// only queued. The atFrame field, kept in the copy, tells the two apart.
void Driver::ExecuteRecordingLine(const Command& c) {
    using Kind = Command::Kind;
    auto& input = world_.GetSystem<engine::InputSystem>();
    auto& app = world_.GetSystem<engine::ApplicationState>();
    // Outside "at", event lines run one frame after their event, as down and up do.
    const long long framesAfter = c.atFrame < 0 ? 1 : 0;
    switch (c.kind) {
        case Kind::KeyDown:
            input.KeyDown(c.key);
            if (onKey) onKey(c.key);
            RunFrames(framesAfter);
            break;
        case Kind::KeyUp:
            input.KeyUp(c.key);
            RunFrames(framesAfter);
            break;
        case Kind::Focus:
            app.SetFocused(c.flag);
            RunFrames(framesAfter);
            break;
        case Kind::Window:
            // Without a size the line is about minimizing, and any name but "minimized" restores
            // the window. With a size, the hook resizes a real window if there is one; otherwise
            // just the canvas shape follows, as height over width: 1920 by 1080 gives 0.5625.
            if (!c.a.point)
                app.SetMinimized(c.name == "minimized");
            else if (onWindow)
                onWindow(*c.a.point);
            else
                engine::Canvas::SetScreenAspect(c.a.point->y / c.a.point->x);
            RunFrames(framesAfter);
            break;
        case Kind::Tick:
            // The new length stays in force for all later frames until another such line changes
            // it. At a fixed frame the count is zero, so the line sets the length and nothing
            // more.
            frameSeconds_ = c.seconds;
            RunFrames(c.frames);
            break;
        case Kind::Clock:
            // A run that supplies no hook fails the line, since going on with a different time
            // would no longer replay what was recorded.
            if (!onClock) FailLine("this run has no clock a script can set");
            onClock(c.intValue);
            break;
        case Kind::ResetPrefs: {
            auto* store = world_.services().settings;
            // A missing store and a failed clearing end the script alike; the reason is left empty
            // when there is no store to ask.
            if (!store || !store->DeleteAll())
                FailLine(
                    fmt::format("could not clear the settings store: {}", store ? store->LastError() : ""));
            break;
        }
        case Kind::WaitScene:
            WaitForScene(c.name);
            break;
        case Kind::RandomState: {
            std::istringstream state(c.value);
            // Overwrites the state of the shared random source, so the draws that follow continue
            // from the recorded point. Text that does not parse puts the stream into its failed
            // state, which the next line checks.
            state >> engine::Random::Engine();
            if (!state) FailLine("the random state is not one the random source wrote");
            break;
        }
        case Kind::FixedStepCarry:
            // The world itself judges the value: a carry of a full step or more is refused, and
            // the line fails with the step's length.
            if (!world_.SetFixedStepCarry(c.seconds))
                FailLine(fmt::format("a fixed-step carry is less than one step ({} s)",
                                     world_.time().fixedDeltaTime));
            break;
        default:
            // Also reached by lines given a frame that make sense only in sequence, such as a tap,
            // a dump or an expectation.
            FailLine("this line cannot run here");
    }
}

// Runs frames until the named scene is the active one; the frames of later `at` lines count
// from here.
void Driver::WaitForScene(const std::string& name) {
    constexpr long long kPatienceFrames = 60 * 60;  // a scene that takes a minute never comes
    for (long long i = 0; i <= kPatienceFrames; ++i) {
        // Looked at before each frame, so a scene that is already active costs no frames.
        if (world_.activeScene() && world_.activeScene()->name == name) {
            // Moves the zero point of "at" lines, so scene loads of different lengths do not shift
            // the events after them.
            frameOrigin_ = world_.time().frameCount;
            return;
        }
        RunFrames(1);
    }
    FailLine(fmt::format("scene {} did not come within a minute", Quote(name)));
}

// Moves a pointer in equal steps, one per frame (at least one), ending exactly on `to`.
void Driver::Glide(int pointer, glm::vec2 to, long long frames) {
    auto& input = world_.GetSystem<engine::InputSystem>();
    glm::vec2& at = pointers_[pointer];
    // A copy, because `at` refers to the stored position and is overwritten at every step.
    const glm::vec2 from = at;
    long long steps = std::max(1LL, frames);
    for (long long i = 1; i <= steps; ++i) {
        // From x = 0 to 100 in 4 steps gives 25, 50 and 75, then the target itself rather than a
        // computed value, so rounding cannot leave the pointer beside it.
        at = i == steps ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        input.PointerMove(pointer, at);
        RunFrames(1);
    }
}

// Built from the object upwards by putting each parent's name in front, giving for example
// "Canvas/Menu/Play".
std::string Driver::PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (engine::Transform* t = object.transform->parent(); t; t = t->parent())
        path = t->gameObject->name + "/" + path;
    return path;
}

// Finds objects whose path ends with the target's path, in the order the world visits them; that
// order gives a target's index its meaning. With activeOnly false, hidden objects are included.
std::vector<engine::GameObject*> Driver::Matches(const Target& target, bool activeOnly) const {
    std::vector<engine::GameObject*> found;
    const std::string& suffix = target.path;
    world_.ForEachInHierarchy(
        [&](engine::GameObject* g) {
            std::string path = PathOf(*g);
            bool ends = path.size() >= suffix.size() &&
                        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
            // The ending must start at a whole name: "Menu/Play" matches "Canvas/Menu/Play" but
            // not "Canvas/SubMenu/Play". Equal lengths are tested first, so the index before the
            // ending is never below zero.
            if (ends && (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/'))
                found.push_back(g);
        },
        !activeOnly);
    return found;
}

// The point where a pointer should go to hit the object. A widget gives the centre of its canvas
// rectangle; anything else is projected through the main camera. Without a camera, or when the
// object lies behind it, the world x and y are used as they are.
glm::vec2 Driver::AimPoint(const engine::GameObject& object) {
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(object.transform))
        return rect->CanvasRect().center();
    glm::vec3 world = object.transform->position();
    if (engine::Camera* camera = engine::Camera::main()) {
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        if (screen.z > 0) return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

glm::vec2 Driver::Resolve(const Target& target) {
    if (target.point) return *target.point;
    auto active = Matches(target, true);
    // Indices count from 0 and a negative one means none was given, which takes the first match.
    // Index 2 with two active matches fails rather than falling back to another object.
    size_t k = target.index < 0 ? 0 : static_cast<size_t>(target.index);
    if (k >= active.size()) {
        if (active.empty()) FailLine(fmt::format("no active object matches '{}'", target.Describe()));
        FailLine(fmt::format("'{}' asks for match {} but only {} active objects match", target.Describe(), k,
                             active.size()));
    }
    return AimPoint(*active[k]);
}

// Reads one value from the matching object and hands it to Compare. An absent object or a wrong
// value is a failed expectation, while an object lacking the component the field needs is a fault
// of the script.
void Driver::CheckObject(const Command& c) {
    auto active = Matches(c.a, true);
    json found;
    std::string where = c.a.Describe();
    size_t k = c.a.index < 0 ? 0 : static_cast<size_t>(c.a.index);
    if (c.field == Field::Count) {
        // Answered before any object is picked, so expecting a count of 0 can succeed when nothing
        // matches.
        found = active.size();
    } else if (k < active.size()) {
        const engine::GameObject& g = *active[k];
        where = PathOf(g);
        auto need = [&](auto* component, const char* type) {
            if (!component) FailLine(fmt::format("'{}' has no {}", where, type));
            return component;
        };
        switch (c.field) {
            case Field::Active:
                // The object came from the list of active matches, so no further look is needed.
                found = true;
                break;
            case Field::Text:
                found = need(TextOf(g), "Text")->text;
                break;
            case Field::Tag:
                found = g.tag;
                break;
            case Field::Name:
                found = g.name;
                break;
            case Field::X:
                found = g.transform->position().x;
                break;
            case Field::Y:
                found = g.transform->position().y;
                break;
            case Field::Sprite:
                found = need(g.GetComponent<engine::Image>(), "Image")->sprite;
                break;
            case Field::Fill:
                found = need(g.GetComponent<engine::Image>(), "Image")->fillAmount;
                break;
            case Field::Interactable:
                found = need(g.GetComponent<engine::Selectable>(), "Selectable")->IsInteractable();
                break;
            case Field::Count:
                break;
        }
    } else if (c.field == Field::Active && !Matches(c.a, false).empty()) {
        found = false;  // the object exists but is hidden
    } else if (active.empty()) {
        throw LineFailure{true, fmt::format("{} {} {}, found no active object matching '{}'", where,
                                            FieldName(c.field), DescribeExpectation(c.expected), where)};
    } else {
        throw LineFailure{true,
                          fmt::format("{} {} {}, found only {} active matches", where, FieldName(c.field),
                                      DescribeExpectation(c.expected), active.size())};
    }
    if (!Compare(found, c.expected))
        throw LineFailure{true, fmt::format("{} {} {}, found {}", where, FieldName(c.field),
                                            DescribeExpectation(c.expected), found.dump())};
}

// A key that was never set fails every expectation, "not equal" included, so a misspelt key cannot
// pass unnoticed.
void Driver::CheckPref(const Command& c) {
    auto* store = world_.services().settings;
    if (!store) FailLine("no settings store is open");
    if (!store->HasKey(c.name))
        throw LineFailure{
            true, fmt::format("pref {} {}, found the key unset", c.name, DescribeExpectation(c.expected))};
    // Integers are compared as numbers and everything else as text, following the type the store
    // holds.
    json found = PrefValue(*store, c.name);
    if (!Compare(found, c.expected))
        throw LineFailure{
            true, fmt::format("pref {} {}, found {}", c.name, DescribeExpectation(c.expected), found.dump())};
}

void Driver::CheckRecord(const Command& c) {
    if (!probe_.saveRecord)
        throw LineFailure{true, fmt::format("record {} {}, but the game offers no save record to check",
                                            c.name, DescribeExpectation(c.expected))};
    // Kept in a local variable because `field` points into it and is still read for the failure
    // message.
    json record = probe_.saveRecord();
    const json* field = FindField(record, c.name);
    if (!field)
        throw LineFailure{true, fmt::format("record {} {}, found no such field in the save record", c.name,
                                            DescribeExpectation(c.expected))};
    if (!Compare(*field, c.expected))
        throw LineFailure{true, fmt::format("record {} {}, found {}", c.name, DescribeExpectation(c.expected),
                                            field->dump())};
}

// Takes a snapshot of the game as JSON, with keys in the order they are set here. Parts the game
// does not offer through the probe appear as null, so the keys are present in every dump.
json Driver::Dump() const {
    json out;
    out["scene"] = world_.activeScene() ? world_.activeScene()->name : "";
    out["frame"] = world_.time().frameCount;
    out["canvasSize"] = Vec(engine::Canvas::referenceSize());
    out["sharedFields"] = probe_.sharedFields ? probe_.sharedFields() : json(nullptr);
    out["saveRecord"] = probe_.saveRecord ? probe_.saveRecord() : json(nullptr);
    json prefs = json::object();
    if (auto* store = world_.services().settings)
        for (const std::string& key : store->Keys()) prefs[key] = PrefValue(*store, key);
    out["prefs"] = std::move(prefs);
    // Runs before the objects are visited, so what it changes in them shows in the list; the
    // record and the prefs have been read by then.
    if (probe_.beforeDump) probe_.beforeDump();
    json objects = json::array();
    world_.ForEachInHierarchy([&](engine::GameObject* g) {
        json o;
        o["path"] = PathOf(*g);
        o["name"] = g->name;
        o["tag"] = g->tag;
        o["active"] = g->activeInHierarchy();
        o["activeSelf"] = g->activeSelf();
        o["position"] = Vec(g->transform->position());
        // The point a tap on this object would use, so positions from a dump can be copied into a
        // script.
        o["canvas"] = Vec(AimPoint(*g));
        // The widget's rectangle on the canvas (x, y, width, height), for layout checks.
        if (auto* rect = dynamic_cast<const engine::RectTransform*>(g->transform)) {
            const engine::Rect r = rect->CanvasRect();
            o["rect"] = json::array({r.x, r.y, r.width, r.height});
        }
        if (auto* text = g->GetComponent<engine::Text>()) o["text"] = text->text;
        if (auto* image = g->GetComponent<engine::Image>()) {
            o["sprite"] = image->sprite;
            o["fill"] = image->fillAmount;
        }
        json types = json::array();  // the transform comes first
        // Components marked for destruction are still in the object's list but are left out.
        for (auto& component : g->components())
            if (!component->destroying()) types.push_back(component->TypeName());
        o["components"] = std::move(types);
        objects.push_back(std::move(o));
    });
    out["objects"] = std::move(objects);
    return out;
}

void Driver::WriteDump(const std::string& file) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    // Texts may hold any bytes; replace invalid UTF-8 instead of failing the dump.
    if (stream) stream << Dump().dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    // Checked after the writing, so one test covers a file that did not open and a write that
    // failed.
    if (!stream) FailLine(fmt::format("could not write the dump to '{}'", file));
}

void Driver::Screenshot(const std::string& file) {
    auto* renderer = world_.services().renderer;
    // A missing picture prints a note and the script goes on, so the same script can run with or
    // without a window.
    if (!renderer || !renderer->SaveScreenshot(file))
        std::fprintf(stderr, "note: no screenshot taken for '%s' (this run draws nothing)\n", file.c_str());
}

}  // namespace app
