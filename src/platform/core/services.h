#pragma once

#include <memory>

namespace qo::platform {

namespace dialogs {
class DialogService;
}
namespace settings {
class Store;
}
namespace system {
class SystemFacts;
class Clock;
class Opener;
class MailComposer;
class ProgramStarter;
class ProcessLauncher;
} // namespace system

// The replaceable services of the platform: real ones in the program, fakes and recorders in tests.
// The only program-wide object of the platform layer.
struct Services {
    std::shared_ptr<dialogs::DialogService> dialogs;
    std::shared_ptr<system::SystemFacts> system;
    std::shared_ptr<system::Clock> clock;
    std::shared_ptr<system::Opener> opener;
    std::shared_ptr<system::MailComposer> mail;
    std::shared_ptr<system::ProgramStarter> starter;
    std::shared_ptr<system::ProcessLauncher> launcher;
    std::shared_ptr<settings::Store> settings;
};

// The services in force.
Services& services();

// Swaps a set of services in for its lifetime (tests), restoring the previous set afterwards.
class ScopedServices {
public:
    explicit ScopedServices(Services replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services saved_;
};

} // namespace qo::platform
