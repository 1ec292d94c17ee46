#include "media/StreamChannelSetup.h"

#include "core/text/StreamLexer.h"
#include "files/FileRef.h"

#include <string>

void cStreamChannelSetup::Read(const cString& path) {
    cFileRef file(path, kLexerOpenMode);
    cTextTokenizer lexer(file.Get(), nullptr, path);
    auto atEnd = [&lexer]() { return lexer.NextToken()[0] == 0 && !lexer.IsQuoted(); };
    while (!atEnd()) {
        if (lexer.TryExpect("Channels")) {
            while (!atEnd() && !lexer.TryExpect("end")) {
                sSet set;
                set.name = lexer.NextToken();
                lexer.Accept();
                if (lexer.TryExpect("mono")) {
                    set.kind = kMono;
                    set.channelCount = 1;
                } else if (lexer.TryExpect("stereo")) {
                    set.kind = kStereo;
                    set.channelCount = 2;
                } else if (lexer.TryExpect("51")) {
                    set.kind = kSurround51;
                    set.channelCount = 6;
                }
                // The level vectors hold 64 input channels: sets beyond them are dropped.
                if (totalChannels + set.channelCount > kMaxChannels) continue;
                set.firstChannel = totalChannels;
                totalChannels += set.channelCount;
                sets.push_back(std::move(set));
            }
        } else if (lexer.TryExpect("Volume")) {
            bool ok = true;
            const float value = lexer.ReadFloat(ok);
            if (ok) volume = value;
        } else if (lexer.TryExpect("Loop")) {
            loop = true;
        } else {
            lexer.Accept(); // a word that is no key
        }
    }
}

int32_t cStreamChannelSetup::IndexOf(const cString& name) const {
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].name.EqualsNoCaseStr(name)) return static_cast<int32_t>(i);
    return 0;
}

const char* cStreamChannelSetup::KindName(int32_t kind) {
    switch (kind) {
    case kMono:
        return "mono";
    case kStereo:
        return "stereo";
    case kSurround51:
        return "5.1";
    default:
        return "undef";
    }
}
