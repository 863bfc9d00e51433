// SDL's audio calls autoResumeAudioContext and dynCall from its inline JavaScript, which the
// linker does not see; this function needs them, and the frame loop refers to it once.
mergeInto(LibraryManager.library, {
  fennicrest_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  fennicrest_keep_sdl_helpers: function () {},
});
