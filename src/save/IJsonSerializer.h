#pragma once

namespace com::ostrune::fennicrest {

class JsonStreamWriter;
class JsonStreamReader;

// A persistent object. OnSave writes the object's properties into an object the caller has
// already opened; OnLoad reads the same properties back in the same order. Neither opens nor
// closes the enclosing object.
//
// A record lists its fields once, in a member template `Fields(Io& io)` that OnSave calls with
// the writer and OnLoad with the reader: the two streams' `Property` overloads mirror each other,
// so a field added there is written and read at the same place. A field kept in a form of its
// own (a list whose elements carry a header, text kept between saves) is a pair of overloads of
// one name, one per stream, called from that list.
class IJsonSerializer {
  public:
    virtual ~IJsonSerializer() = default;
    virtual void OnSave(JsonStreamWriter& w) = 0;
    virtual void OnLoad(JsonStreamReader& r) = 0;
};

}  // namespace com::ostrune::fennicrest
