#pragma once

namespace com::ostrune::fennicrest {

class JsonStreamWriter;
class JsonStreamReader;

// A persistent object. OnSave writes the object's properties into an object the caller has
// already opened; OnLoad reads the same properties back in the same order. Neither opens nor
// closes the enclosing object.
class IJsonSerializer {
  public:
    virtual ~IJsonSerializer() = default;
    virtual void OnSave(JsonStreamWriter& w) = 0;
    virtual void OnLoad(JsonStreamReader& r) = 0;
};

}  // namespace com::ostrune::fennicrest
