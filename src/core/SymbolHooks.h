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
