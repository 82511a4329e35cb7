#pragma once
// Installs the system factory's creators for a scope and puts back the ones
// before it.
#include "anaerobic/run/SystemFactory.h"

class ScopedFactoryCreators {
public:
    explicit ScopedFactoryCreators(SystemFactory::Creators creators)
        : previous_(SystemFactory::Instance().GetCreators()) {
        SystemFactory::Instance().SetCreators(std::move(creators));
    }
    ~ScopedFactoryCreators() { SystemFactory::Instance().SetCreators(previous_); }
    ScopedFactoryCreators(const ScopedFactoryCreators&) = delete;
    ScopedFactoryCreators& operator=(const ScopedFactoryCreators&) = delete;

    // The creators in place before the scope, to build on.
    const SystemFactory::Creators& Previous() const { return previous_; }

private:
    SystemFactory::Creators previous_;
};
