/*
 * Turns skeleton JSON into SkeletonData, and answers name lookups and timeline sampling on it.
 * SkeletonData::parse lets rapidjson build a tree, then SkeletonJsonReader walks it and fills the
 * private lists, which it reaches as a friend. The walk goes from bones to slots, attachments and
 * animations, because later steps turn names into indexes in lists that earlier ones have filled.
 * A failed check stores a message and returns false up the calls, until parse() drops the
 * half-filled data and returns null. Timeline::sample relies on the time order that readKeys()
 * sets up.
 */
#include "engine/scene/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace engine {

using JsonValue = rapidjson::Value;

// Turns the JSON tree into SkeletonData, checking names and numbers as it goes; the first
// problem ends the read with a message that names where it is.
class SkeletonJsonReader {
  public:
    // Fills the caller's object in place, so `data` has to outlive the reader and may be partly
    // filled after a failed read().
    explicit SkeletonJsonReader(SkeletonData& data) : _data(data) {}

    bool read(const JsonValue& root) {
        if (!root.IsObject()) {
            return fail("the top value is not an object");
        }
        // The && chain stops at the first section that fails, so no later section can overwrite
        // its message.
        return readSize(root) && readBones(root) && readSlots(root) && readAttachments(root) &&
               readAnimations(root);
    }

    const std::string& error() const { return _error; }

  private:
    bool fail(const std::string& why) {
        _error = why;
        return false;
    }

    // A number member, or `fallback` when it is absent; false when present but not a number.
    bool number(const JsonValue& object, const char* key, float fallback, float& out,
                const std::string& where) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) {
            out = fallback;
            return true;
        }
        // A member that is present has to be a JSON number within 1.0e7 of zero; the string "5"
        // fails instead of taking the fallback. IsNumber() is tested first because GetDouble() may
        // only be called on a number.
        if (!it->value.IsNumber() || !std::isfinite(it->value.GetDouble()) ||
            std::fabs(it->value.GetDouble()) > 1.0e7) {
            return fail(where + ": \"" + key + "\" is not a number");
        }
        out = static_cast<float>(it->value.GetDouble());
        return true;
    }

    bool text(const JsonValue& object, const char* key, std::string& out, const std::string& where,
              bool required) {
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) {
            // An absent optional member reads as "", so callers treat the two alike: a bone whose
            // parent is "" is a root.
            out.clear();
            return required ? fail(where + ": \"" + key + "\" is missing") : true;
        }
        if (!it->value.IsString()) {
            return fail(where + ": \"" + key + "\" is not a string");
        }
        out.assign(it->value.GetString(), it->value.GetStringLength());
        return true;
    }

    bool color(const std::string& hex, Color4F& out, const std::string& where) {
        // Both tests protect the std::stoi calls below, which throw when no digit leads and
        // silently stop at a bad second one.
        if ((hex.size() != 8 && hex.size() != 6) ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return fail(where + ": colour \"" + hex + "\" is not rrggbbaa");
        }
        // Channel i is the digit pair at 2 * i: "ff8000" gives 255, 128 and 0, so 1, about 0.502
        // and 0 after the division, with alpha 1 because there is no fourth pair.
        auto channel = [&hex](std::size_t i) {
            return static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
        };
        out = Color4F(channel(0), channel(1), channel(2), hex.size() == 8 ? channel(3) : 1.0f);
        return true;
    }

    bool readSize(const JsonValue& root) {
        auto it = root.FindMember("skeleton");
        // The section is optional; without it width and height keep their 0.
        if (it == root.MemberEnd()) {
            return true;
        }
        if (!it->value.IsObject()) {
            return fail("\"skeleton\" is not an object");
        }
        return number(it->value, "width", 0, _data._width, "skeleton") &&
               number(it->value, "height", 0, _data._height, "skeleton");
    }

    bool readBones(const JsonValue& root) {
        auto it = root.FindMember("bones");
        if (it == root.MemberEnd() || !it->value.IsArray() || it->value.Empty()) {
            return fail("\"bones\" is missing or empty");
        }
        for (const auto& b : it->value.GetArray()) {
            // Until the name has been read, messages give the bone's place in the list, counted
            // from 0.
            std::string where = "bone " + std::to_string(_data._bones.size());
            if (!b.IsObject()) {
                return fail(where + " is not an object");
            }
            BoneData bone;
            std::string parent;
            if (!text(b, "name", bone.name, where, true) ||
                !text(b, "parent", parent, where, false)) {
                return false;
            }
            where = "bone \"" + bone.name + "\"";
            // The lookup comes before the bone is added, so a hit means an earlier bone has this
            // name. Parents, slots and animations refer to bones by name, which has to lead to one
            // bone.
            if (_data.findBone(bone.name) >= 0) {
                return fail(where + " is defined twice");
            }
            // Only bones already in the list can be found, so a bone cannot name itself or a later
            // one and the tree has no cycles. With "root" first and "arm" under it, arm gets
            // parent 0, while root keeps -1. SkeletonPose::updateWorld() depends on this order.
            if (!parent.empty()) {
                bone.parent = _data.findBone(parent);
                if (bone.parent < 0) {
                    return fail(where + ": parent \"" + parent + "\" is not an earlier bone");
                }
            }
            // Scales fall back to 1, since 0 would flatten the bone and all that hangs on it.
            if (!number(b, "x", 0, bone.x, where) || !number(b, "y", 0, bone.y, where) ||
                !number(b, "rotation", 0, bone.rotation, where) ||
                !number(b, "scaleX", 1, bone.scaleX, where) ||
                !number(b, "scaleY", 1, bone.scaleY, where)) {
                return false;
            }
            _data._bones.push_back(bone);
        }
        return true;
    }

    bool readSlots(const JsonValue& root) {
        auto it = root.FindMember("slots");
        if (it == root.MemberEnd()) {
            return true;
        }
        if (!it->value.IsArray()) {
            return fail("\"slots\" is not an array");
        }
        for (const auto& s : it->value.GetArray()) {
            std::string where = "slot " + std::to_string(_data._slots.size());
            if (!s.IsObject()) {
                return fail(where + " is not an object");
            }
            SlotData slot;
            std::string bone, hex;
            // The attachment name is not checked here because attachments are read later;
            // findAttachment() gives null for a name the slot does not have.
            if (!text(s, "name", slot.name, where, true) || !text(s, "bone", bone, where, true) ||
                !text(s, "attachment", slot.attachment, where, false) ||
                !text(s, "color", hex, where, false)) {
                return false;
            }
            where = "slot \"" + slot.name + "\"";
            if (_data.findSlot(slot.name) >= 0) {
                return fail(where + " is defined twice");
            }
            // The index stays right because no bone is added or moved after readBones().
            slot.bone = _data.findBone(bone);
            if (slot.bone < 0) {
                return fail(where + ": bone \"" + bone + "\" does not exist");
            }
            // Without a colour in the file, the slot keeps the default of Color4F.
            if (!hex.empty() && !color(hex, slot.color, where)) {
                return false;
            }
            _data._slots.push_back(slot);
        }
        // Gives every slot a map, even one that stays empty, so a slot index is valid in both
        // lists. readAttachments() indexes this list with no further check; without "slots" both
        // lists are empty.
        _data._attachments.resize(_data._slots.size());
        return true;
    }

    bool readAttachments(const JsonValue& root) {
        auto it = root.FindMember("attachments");
        if (it == root.MemberEnd()) {
            return true;
        }
        if (!it->value.IsObject()) {
            return fail("\"attachments\" is not an object");
        }
        for (const auto& perSlot : it->value.GetObject()) {
            std::string slotName = perSlot.name.GetString();
            int slot = _data.findSlot(slotName);
            // An unknown name gives -1, which the cast to size_t below would turn into a huge
            // index, so it has to stop here.
            if (slot < 0 || !perSlot.value.IsObject()) {
                return fail("attachments of \"" + slotName + "\": no such slot, or not an object");
            }
            for (const auto& a : perSlot.value.GetObject()) {
                RegionAttachment att;
                att.name = a.name.GetString();
                std::string where = "attachment \"" + slotName + "/" + att.name + "\"";
                if (!a.value.IsObject()) {
                    return fail(where + " is not an object");
                }
                if (!text(a.value, "region", att.region, where, false)) {
                    return false;
                }
                // An attachment named after its picture can leave out `region`: "head" then shows
                // the region "head".
                if (att.region.empty()) {
                    att.region = att.name;
                }
                if (!number(a.value, "x", 0, att.x, where) ||
                    !number(a.value, "y", 0, att.y, where) ||
                    !number(a.value, "rotation", 0, att.rotation, where) ||
                    !number(a.value, "scaleX", 1, att.scaleX, where) ||
                    !number(a.value, "scaleY", 1, att.scaleY, where) ||
                    !number(a.value, "width", 0, att.width, where) ||
                    !number(a.value, "height", 0, att.height, where)) {
                    return false;
                }
                // If a slot lists the same attachment name twice, the later entry replaces the
                // earlier one.
                _data._attachments[static_cast<std::size_t>(slot)][att.name] = att;
            }
        }
        return true;
    }

    // The caller sets line.kind first, since it decides which members a key has and what they fall
    // back to. Keys are collected in file order and sorted once at the end.
    bool readKeys(const JsonValue& keys, Timeline& line, const std::string& where) {
        if (!keys.IsArray()) {
            return fail(where + " is not an array");
        }
        for (const auto& k : keys.GetArray()) {
            if (!k.IsObject()) {
                return fail(where + ": a key is not an object");
            }
            Timeline::Key key;
            if (!number(k, "time", 0, key.time, where)) {
                return false;
            }
            if (key.time < 0) {
                return fail(where + ": a key's time is below 0");
            }
            bool ok = true;
            // The fallbacks are the values that leave the setup pose unchanged: 0 for an angle or
            // a move, 1 for a scale factor. A colour replaces the slot's own instead of adjusting
            // it, so it has no such value and must be given. Entries of `values` that a kind does
            // not use stay 0.
            switch (line.kind) {
                case Timeline::Kind::Rotate:
                    ok = number(k, "angle", 0, key.values[0], where);
                    break;
                case Timeline::Kind::Translate:
                    ok = number(k, "x", 0, key.values[0], where) &&
                         number(k, "y", 0, key.values[1], where);
                    break;
                case Timeline::Kind::Scale:
                    ok = number(k, "x", 1, key.values[0], where) &&
                         number(k, "y", 1, key.values[1], where);
                    break;
                case Timeline::Kind::Color: {
                    std::string hex;
                    Color4F c;
                    ok = text(k, "color", hex, where, true) && color(hex, c, where);
                    key.values = {c.r, c.g, c.b, c.a};
                    break;
                }
            }
            std::string curve;
            // Testing `ok` first keeps the message of a bad value from being overwritten by one
            // about the curve.
            if (!ok || !text(k, "curve", curve, where, false)) {
                return false;
            }
            // An absent curve and "linear" both leave the key's default, Linear. Other names fail
            // here, and a curve that is not a string has already failed in text().
            if (curve == "stepped") {
                key.curve = Timeline::Curve::Stepped;
            } else if (!curve.empty() && curve != "linear") {
                return fail(where + ": curve \"" + curve + "\" is neither linear nor stepped");
            }
            line.keys.push_back(key);
        }
        // Authors may list keys in any order; they play in time order.
        std::stable_sort(line.keys.begin(), line.keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return true;
    }

    bool readBoneTimelines(const JsonValue& bones, SkeletonAnimation& anim) {
        if (!bones.IsObject()) {
            return fail("animation \"" + anim.name + "\": \"bones\" is not an object");
        }
        for (const auto& b : bones.GetObject()) {
            std::string boneName = b.name.GetString();
            std::string where = "animation \"" + anim.name + "\" bone \"" + boneName + "\"";
            int bone = _data.findBone(boneName);
            if (bone < 0 || !b.value.IsObject()) {
                return fail(where + ": no such bone, or not an object");
            }
            // The table decides which members are read and in what order a bone's timelines are
            // stored, whatever their order in the file. Other members are passed over without an
            // error.
            static constexpr std::pair<const char*, Timeline::Kind> kKinds[] = {
                {"rotate", Timeline::Kind::Rotate},
                {"translate", Timeline::Kind::Translate},
                {"scale", Timeline::Kind::Scale}};
            for (const auto& [key, kind] : kKinds) {
                auto it = b.value.FindMember(key);
                if (it == b.value.MemberEnd()) {
                    continue;
                }
                Timeline line;
                line.kind = kind;
                line.target = bone;
                if (!readKeys(it->value, line, where + " " + key)) {
                    return false;
                }
                anim.timelines.push_back(std::move(line));
            }
        }
        return true;
    }

    bool readSlotTimelines(const JsonValue& slots, SkeletonAnimation& anim) {
        if (!slots.IsObject()) {
            return fail("animation \"" + anim.name + "\": \"slots\" is not an object");
        }
        for (const auto& s : slots.GetObject()) {
            std::string slotName = s.name.GetString();
            std::string where = "animation \"" + anim.name + "\" slot \"" + slotName + "\"";
            int slot = _data.findSlot(slotName);
            if (slot < 0 || !s.value.IsObject()) {
                return fail(where + ": no such slot, or not an object");
            }
            // Colour is the one slot property read here; a slot without it adds no timeline.
            auto it = s.value.FindMember("color");
            if (it == s.value.MemberEnd()) {
                continue;
            }
            Timeline line;
            line.kind = Timeline::Kind::Color;
            line.target = slot;
            if (!readKeys(it->value, line, where + " color")) {
                return false;
            }
            anim.timelines.push_back(std::move(line));
        }
        return true;
    }

    bool readAnimations(const JsonValue& root) {
        auto it = root.FindMember("animations");
        if (it == root.MemberEnd()) {
            return true;
        }
        if (!it->value.IsObject()) {
            return fail("\"animations\" is not an object");
        }
        for (const auto& a : it->value.GetObject()) {
            SkeletonAnimation anim;
            anim.name = a.name.GetString();
            if (!a.value.IsObject()) {
                return fail("animation \"" + anim.name + "\" is not an object");
            }
            // Both parts are optional, and an animation with neither is still stored, with
            // duration 0.
            auto bones = a.value.FindMember("bones");
            if (bones != a.value.MemberEnd() && !readBoneTimelines(bones->value, anim)) {
                return false;
            }
            auto slots = a.value.FindMember("slots");
            if (slots != a.value.MemberEnd() && !readSlotTimelines(slots->value, anim)) {
                return false;
            }
            // The keys are sorted by now, so back() is the latest of its timeline: last keys at
            // 0.8 and 1.2 give a duration of 1.2. The empty test is needed because a key array may
            // have no entries, and back() on an empty vector is undefined.
            for (const auto& line : anim.timelines) {
                if (!line.keys.empty()) {
                    anim.duration = std::max(anim.duration, line.keys.back().time);
                }
            }
            _data._animations.push_back(std::move(anim));
        }
        return true;
    }

    SkeletonData& _data;
    std::string _error;
};

// Finds the two keys around `time` by binary search, so `keys` must be sorted. The meaning of the
// four values depends on the kind: Rotate uses the first, Translate and Scale the first two, Color
// all four.
std::array<float, 4> Timeline::sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().values;
    }
    // The first key later than `time`. It cannot be begin(), because `time` is past the first key
    // by now, so `next - 1` below is a real key.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    if (next == keys.end()) {
        return keys.back().values;
    }
    const Key& from = *(next - 1);
    // The curve of the earlier key governs the whole stretch up to the next one.
    if (from.curve == Curve::Stepped) {
        return from.values;
    }
    // The search ensures from.time <= time < next->time, so the divisor is above 0 even where keys
    // share a time. With 10 at time 1 and 20 at time 3, time 1.5 gives t = 0.25 and the value
    // 12.5.
    float t = (time - from.time) / (next->time - from.time);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = from.values[i] + (next->values[i] - from.values[i]) * t;
    }
    return out;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json, std::string* error) {
    // The tree lives only as long as this call; the reader copies names and numbers out, so the
    // result does not point into it or into `json`.
    rapidjson::Document doc;
    // Iterative parsing: a hostile file nested a million deep cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        if (error) {
            *error = std::string("JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                     " at byte " + std::to_string(doc.GetErrorOffset());
        }
        return nullptr;
    }
    // Writable only while the reader fills it; callers get it as const, so several poses can share
    // it.
    auto data = std::make_shared<SkeletonData>();
    SkeletonJsonReader reader(*data);
    if (!reader.read(doc)) {
        if (error) {
            *error = reader.error();
        }
        return nullptr;
    }
    return data;
}

// Goes through the bones in order. The reader uses it too, to find parents and repeated names; -1
// means no such bone and must be tested before indexing.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Animation names are not checked for repeats while reading, so the first match wins and a later
// one can only be reached through animations().
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : _animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// The range test also covers the -1 of findSlot(), so its result can be passed straight in. The
// pointer leads to the entry in this object's map and must not outlive the SkeletonData.
const RegionAttachment* SkeletonData::findAttachment(int slot, const std::string& name) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _attachments.size()) {
        return nullptr;
    }
    const auto& named = _attachments[static_cast<std::size_t>(slot)];
    auto it = named.find(name);
    return it == named.end() ? nullptr : &it->second;
}

}  // namespace engine
