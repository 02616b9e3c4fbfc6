/*
 * Defines the virtual destructor, which lets an application be deleted through a base pointer.
 */
#include "engine/core/Application.h"

namespace engine {

Application::~Application() = default;

}  // namespace engine
