/*
 * Turns typed getters and setters into reads and writes of tagged values in a StoreDatabase, which
 * does the SQLite work. A setter stores its value with a type tag; the matching getter checks that
 * tag and falls back to the caller's default when it differs. One shared instance sits in a static
 * slot, filled on first use or by setInstance, while open makes separate stores. Batch ties a
 * database transaction to a scope.
 */
#include "engine/platform/UserDefault.h"

#include <limits>
#include <utility>

#include "engine/platform/StoreDatabase.h"

namespace engine {
namespace {

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// The stored value when it has the asked type, else nothing.
template <typename Alternative>
std::optional<Alternative> valueOfType(std::optional<StoredValue> stored, StoredType type) {
    if (!stored || stored->type != type) {
        return std::nullopt;
    }
    // The tag and the variant are checked separately: if they disagree, get_if gives null and the
    // value counts as absent. Moving out is fine because `stored` is this function's own copy.
    auto* value = std::get_if<Alternative>(&stored->value);
    return value ? std::optional<Alternative>(std::move(*value)) : std::nullopt;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = open(FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite");
    }
    return slot.get();
}

// The previous instance is destroyed here, so pointers from getInstance and a Batch still open on
// it dangle. Installing one before the first getInstance keeps the default file from being opened;
// null makes the next getInstance open it.
void UserDefault::setInstance(std::unique_ptr<UserDefault> instance) {
    instanceSlot() = std::move(instance);
}

std::unique_ptr<UserDefault> UserDefault::open(const std::string& dbPath) {
    // make_unique cannot reach the protected constructor, hence the plain new.
    return std::unique_ptr<UserDefault>(new UserDefault(dbPath));
}

UserDefault::UserDefault(const std::string& dbPath)
    : _database(std::make_unique<StoreDatabase>(dbPath)) {}

// Defined here, where StoreDatabase is complete, as unique_ptr needs to delete it.
UserDefault::~UserDefault() = default;

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const auto value = valueOfType<std::int64_t>(_database->read(key), StoredType::Integer);
    // The database holds 64 bits. With a 32-bit int, a stored 3000000000 gives the default instead
    // of a wrapped negative number.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(*value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    _database->write(key, {StoredType::Integer, std::int64_t{value}});
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // Float and Double share the double alternative, so only the tag separates them: a value set
    // as Float reads as absent through getDoubleForKey.
    const auto value = valueOfType<double>(_database->read(key), StoredType::Float);
    return value ? static_cast<float>(*value) : defaultValue;
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    _database->write(key, {StoredType::Float, double{value}});
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto value = valueOfType<double>(_database->read(key), StoredType::Double);
    return value ? *value : defaultValue;
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    _database->write(key, {StoredType::Double, value});
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const auto value = valueOfType<std::int64_t>(_database->read(key), StoredType::Bool);
    return value ? *value != 0 : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    _database->write(key, {StoredType::Bool, std::int64_t{value ? 1 : 0}});
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const auto value = valueOfType<std::string>(_database->read(key), StoredType::String);
    return value ? *value : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    _database->write(key, {StoredType::String, value});
}

Data UserDefault::getDataForKey(const std::string& key, const Data& defaultValue) {
    const auto value = valueOfType<Data>(_database->read(key), StoredType::Blob);
    return value ? *value : defaultValue;
}

void UserDefault::setDataForKey(const std::string& key, const Data& value) {
    _database->write(key, {StoredType::Blob, value});
}

UserDefault::Batch::Batch(UserDefault& store) : _store(store) {
    _store._database->beginBatch();
}

UserDefault::Batch::~Batch() {
    // Batches may nest: an inner one ending leaves the transaction open until the outermost ends.
    _store._database->endBatch();
}

bool UserDefault::hasKey(const std::string& key) {
    // True for a value of whatever type, so a typed getter may still return its default.
    return _database->read(key).has_value();
}

void UserDefault::deleteValueForKey(const std::string& key) {
    _database->remove(key);
}

std::vector<std::string> UserDefault::allKeys() {
    return _database->keys();
}

const std::string& UserDefault::path() const {
    return _database->path();
}

void UserDefault::setUnsavedHandler(std::function<void(const std::string& why)> handler) {
    _database->setUnsavedHandler(std::move(handler));
}

bool UserDefault::isMemoryOnly() const {
    return _database->isMemoryOnly();
}

}  // namespace engine
