#pragma once
#include <string_view>

namespace com::ostrune::fennicrest {

// Kind of the current login.
enum class ProfileType { Guest = 0, TapTap = 1, Apple = 2 };

// How a login ended: `Regist` for a first login, `Login` for a returning one; the others fail.
enum class LoginResult {
    Regist = 0,
    Login = 1,
    AAReject = 2,
    AAException = 3,
    Cancel = 4,
    Exception = 5
};

enum class Gender { Unknown = 0, Male = 1, Female = 2 };

// "Guest", "TapTap" or "Apple": also the server name the player is identified under.
constexpr std::string_view ProfileTypeName(ProfileType type) {
    switch (type) {
        case ProfileType::TapTap:
            return "TapTap";
        case ProfileType::Apple:
            return "Apple";
        case ProfileType::Guest:
        default:
            return "Guest";
    }
}

}  // namespace com::ostrune::fennicrest
