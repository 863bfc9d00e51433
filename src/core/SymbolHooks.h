#pragma once

// The hooks a board broadcast reaches, one line each: X(Name, bit, parameters, arguments).
// From this list come the bit Symbol::HookName, the virtual OnName of Symbol and of
// SymbolComponent, Symbol::HandleName and the test in Symbol::HooksOf; a new broadcast hook
// needs only its line here and its broadcast in GameSlot.
#define FENNICREST_BROADCAST_HOOKS(X) \
    X(TaskBegin, 0, (), ())           \
    X(TurnBegin, 1, (), ())           \
    X(Spin, 2, (), ())                \
    X(SpinWish, 3, (), ())            \
    X(SpinEnd, 4, (), ())             \
    X(Consumed, 5, (Symbol & s), (s)) \
    X(Removed, 6, (Symbol & s), (s))  \
    X(Spawn, 7, (Symbol & s), (s))    \
    X(Reroll, 8, (), ())

// What each place makes of a line of the list.
#define FENNICREST_HOOK_BIT(Name, bit, params, args) Hook##Name = 1u << bit,
#define FENNICREST_HOOK_VIRTUAL(Name, bit, params, args) \
    virtual void On##Name params {}
#define FENNICREST_HOOK_HANDLER(Name, bit, params, args) void Handle##Name params;
// In Symbol::HooksOf<T>: a hook T overrides differs in type from Base's own member.
#define FENNICREST_HOOK_TEST(Name, bit, params, args) \
    if (!std::is_same_v<decltype(&T::On##Name), void(Base::*) params>) h |= Hook##Name;
