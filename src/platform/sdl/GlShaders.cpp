// Shader sources of the OpenGL back end. Written to compile both as GLSL 3.30 core and as
// GLSL ES 3.00: no implicit int/float conversions, float varyings only, precision guarded.
#include "platform/sdl/GlInternal.h"

#include "platform/engine/Log.h"

#include <vector>

namespace Kelvo::Platform::Gl {

// Asks libepoxy about the current context, so a GL context must be current on the calling thread
// before a shader is built.
bool IsEs() {
    return !epoxy_is_desktop_gl();
}

namespace {
// Returns a compiled shader, or 0 after copying the driver's log into `error` and deleting the
// shader object. On success `error` is left untouched and the caller owns the shader.
GLuint Compile(GLenum type, const char* defines, const char* body, std::string& error) {
    const char* header = IsEs() ? "#version 300 es\n" : "#version 330 core\n";
    // GL joins the strings in this order. The version line has to come first, since GLSL accepts
    // nothing but blanks and comments before it, and the defines have to precede the body whose
    // #if lines test them. The bodies here open with a line break, so a last define without one
    // still ends properly.
    const char* sources[] = {header, defines, body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero. A driver with no log reports 0, and the
        // one-byte minimum then still gives an empty, terminated string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// Compiles both stages with the same defines, links them and returns the program, which the caller
// must delete. On failure it returns 0, leaves no GL object behind and puts the name, the failing
// stage and the driver's log in `error`, for example "tester panel vertex shader: ...". One pair
// of bodies can give several programs by varying `defines`.
GLuint BuildProgram(const char* name, const char* defines, const char* vertexBody, const char* fragmentBody,
                    std::string& error) {
    std::string problem;
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertexBody, problem);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + problem;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, problem);
    if (!fs) {
        // The vertex shader has already compiled by now and nothing else holds it, so it would
        // leak if this path returned without deleting it.
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + problem;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader merely marks it: GL keeps it until the program goes. From here
    // on, deleting the program frees all three objects, in the failure path below as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Two shaders that compile can still fail to link, for instance when an input of the fragment
    // stage has another type than the vertex output of that name. That is why the link has its own
    // check.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string(name) + " link: " + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Passes on the position in both world space, which drives the water noise, and mesh space, which
// surface() needs for meshes without texture coordinates. The normal is not normalised here
// because interpolation would change its length again; lit() does it per fragment. With
// u_ClampDepth set, only z is pulled inside the clip range, so size and place on screen stay the
// same: at w = 10, a z of 12 becomes 9.99 and escapes far clipping. The attribute locations must
// match the vertex array that feeds them.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform float u_ClampDepth;
out vec4 v_Color;
out vec2 v_Uv;
out vec3 v_Normal;
out vec3 v_World;
out vec3 v_Local;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Local = a_Position;
    v_Color = a_Color;
    v_Uv = a_Uv;
    v_Normal = u_NormalMatrix * a_Normal;
    gl_Position = u_ViewProj * world;
    // Camera-facing particles stay visible whatever their distance from the camera.
    if (u_ClampDepth > 0.5)
        gl_Position.z = clamp(gl_Position.z, -0.999 * gl_Position.w, 0.999 * gl_Position.w);
}
)";

// The defines must set MODE: 0 and 6 give lit colour, 1 water, 2 water with foam, 3 moving streaks
// in nine lanes, 4 a soft disc, and other values use the texture's alpha as coverage. In the water
// modes vertex alpha is the fill level, setting both tint and opacity: 0.1 or less is fully
// shallow, 0.55 an even mix, 1.0 fully deep. Fragments below 0.004 alpha, about one step of an
// 8-bit channel, are discarded so that they write no depth either; mode 6 keeps them. lit() scales
// colour between 0.6 and 1.02.
const char* const kMeshFragment = R"(
#ifdef GL_ES
precision highp float;
#endif
in vec4 v_Color;
in vec2 v_Uv;
in vec3 v_Normal;
in vec3 v_World;
in vec3 v_Local;
uniform vec4 u_Color;
uniform vec4 u_Shallow;
uniform float u_Time;
uniform float u_Blend;
uniform float u_HasNormals;
uniform float u_UseUv;
uniform vec3 u_Centre;
uniform vec3 u_AxisA;
uniform vec3 u_AxisB;
uniform sampler2D u_Tex;
out vec4 o_Color;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
// Texture coordinates when the mesh has them, else the mesh's own extent mapped to 0..1.
vec2 surface() {
    if (u_UseUv > 0.5)
        return v_Uv;
    vec3 d = v_Local - u_Centre;
    return vec2(dot(d, u_AxisA), dot(d, u_AxisB)) + 0.5;
}
vec3 lit(vec3 c) {
    if (u_HasNormals < 0.5)
        return c;
    vec3 n = normalize(v_Normal);
    float d = max(dot(n, normalize(vec3(-0.35, 1.0, 0.45))), 0.0);
    return c * (0.6 + 0.42 * d);
}
vec3 highlight(vec3 c) {
    return mix(c, vec3(1.0, 0.97, 0.72), clamp(u_Blend, 0.0, 1.0) * 0.7);
}
vec4 water(float foamAmount) {
    float level = clamp(v_Color.a, 0.0, 1.0);
    vec3 deep = u_Color.rgb;
    vec3 shallow = u_Shallow.rgb;
    // Rising water is thin at its front: lighter there, full colour once the pipe is full.
    vec3 c = mix(shallow, deep, smoothstep(0.1, 1.0, level));
    float t = u_Time;
    float ripple = noise(v_World.xz * 4.0 + vec2(t * 0.35, -t * 0.25));
    c *= 0.93 + 0.12 * ripple;
    float glint = smoothstep(0.8, 0.92, noise(v_World.xz * 9.0 + vec2(-t * 0.5, t * 0.3)));
    c = mix(c, vec3(1.0), glint * 0.22);
    if (foamAmount > 0.5) {
        vec2 f = (u_UseUv > 0.5 ? v_Uv : v_World.xz) * 5.0;
        float n = noise(f + vec2(0.0, t * 0.4)) * 0.65 + noise(f * 2.3 - vec2(t * 0.3, 0.0)) * 0.35;
        c = mix(c, vec3(1.0), smoothstep(0.55, 0.68, n) * 0.55 * foamAmount);
    }
    return vec4(highlight(c), level * u_Color.a);
}
void main() {
    vec4 outColor;
#if MODE == 0 || MODE == 6
    vec4 c = u_Color * v_Color;
    outColor = vec4(highlight(lit(c.rgb)), c.a);
#elif MODE == 1
    outColor = water(0.0);
#elif MODE == 2
    outColor = water(1.0);
#elif MODE == 3
    vec2 s = surface();
    float lane = floor(s.x * 9.0);
    float r = hash(vec2(lane, 7.0));
    float streak = sin((s.y * 3.0 + u_Time * (1.1 + r)) * 6.2831 + r * 6.2831) * 0.5 + 0.5;
    streak = smoothstep(0.55, 1.0, streak);
    vec3 c = mix(u_Color.rgb, mix(u_Color.rgb, vec3(1.0), 0.6), streak * 0.6);
    outColor = vec4(highlight(c), clamp(v_Color.a, 0.0, 1.0) * u_Color.a * (0.8 + 0.2 * streak));
#elif MODE == 4
    vec2 q = surface() * 2.0 - 1.0;
    float soft = 1.0 - smoothstep(0.35, 1.0, length(q));
    vec4 c = u_Color * v_Color;
    outColor = vec4(c.rgb, c.a * soft);
#else
    float coverage = texture(u_Tex, v_Uv).a;
    vec4 c = u_Color * v_Color;
    outColor = vec4(c.rgb, c.a * coverage);
#endif
#if MODE != 6
    if (outColor.a < 0.004)
        discard;
#endif
    o_Color = outColor;
}
)";

// Positions are pixels from the bottom left: x = 400 on an 800-pixel screen maps to 0. a_Shape
// carries half width, half height, corner radius and kind: 0 square box, 1 rounded box, 2 or 3
// circle, 4 text, for which a_Local holds texture coordinates instead of pixels from the centre.
// a_Misc carries the icon id and the shadow strength. A shadow is shifted down by 8% of the
// smaller half size, held to 1.5 to 6 pixels, and fades out 1.5 shifts further on. With a half
// size of 50 that is 4 + 6 = 10 pixels below the shape, and the quad must reach that far or the
// shadow is cut.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Local;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Shape;
layout(location = 4) in vec2 a_Misc;
uniform vec2 u_Screen;
out vec2 v_Local;
out vec4 v_Color;
out vec4 v_Shape;
out vec2 v_Misc;
void main() {
    v_Local = a_Local;
    v_Color = a_Color;
    v_Shape = a_Shape;
    v_Misc = a_Misc;
    gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Icons are signed distances in a unit box (-1..1, y up), scaled to pixels for anti-aliasing.
const char* const kUiFragment = R"(
#ifdef GL_ES
precision highp float;
#endif
in vec2 v_Local;
in vec4 v_Color;
in vec4 v_Shape;
in vec2 v_Misc;
uniform sampler2D u_Tex;
out vec4 o_Color;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
#if UI_ICONS
float cross2(vec2 a, vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float sdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    float d = min(min(sdSegment(p, a, b), sdSegment(p, b, c)), sdSegment(p, c, a));
    float s1 = cross2(b - a, p - a);
    float s2 = cross2(c - b, p - b);
    float s3 = cross2(a - c, p - c);
    bool inside = (s1 >= 0.0 && s2 >= 0.0 && s3 >= 0.0) || (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0);
    return inside ? -d : d;
}
// A ring of radius r and half thickness w, open where the angle from +x (counter-clockwise)
// lies in [gapFrom, gapTo] (radians, 0..2pi).
float sdArc(vec2 p, float r, float w, float gapFrom, float gapTo) {
    float ring = abs(length(p) - r) - w;
    float ang = atan(p.y, p.x);
    if (ang < 0.0)
        ang += 6.2831853;
    if (ang > gapFrom && ang < gapTo) {
        vec2 e1 = vec2(cos(gapFrom), sin(gapFrom)) * r;
        vec2 e2 = vec2(cos(gapTo), sin(gapTo)) * r;
        return min(length(p - e1), length(p - e2)) - w;
    }
    return ring;
}
float sdStar(vec2 p, float r, float inner) {
    // Five points, one straight up.
    float best = 1e5;
    float sgn = 1.0;
    vec2 prev = vec2(0.0);
    bool inside = false;
    for (int i = 0; i <= 10; ++i) {
        float a = 1.5707963 + float(i) * 0.6283185;
        float rr = (i - (i / 2) * 2 == 0) ? r : r * inner;
        vec2 v = vec2(cos(a), sin(a)) * rr;
        if (i > 0) {
            best = min(best, sdSegment(p, prev, v));
            // Crossing test for inside.
            if (((prev.y > p.y) != (v.y > p.y)) &&
                (p.x < (v.x - prev.x) * (p.y - prev.y) / (v.y - prev.y) + prev.x))
                inside = !inside;
        }
        prev = v;
    }
    sgn = inside ? -1.0 : 1.0;
    return best * sgn;
}
float icon(vec2 p, float id) {
    float w = 0.11; // stroke half width
    if (id < 0.5) { // restart: a circular arrow turning clockwise
        float d = sdArc(p, 0.58, w, 0.35, 1.45);
        vec2 tip = vec2(cos(0.35), sin(0.35)) * 0.58;
        d = min(d, sdTriangle(p, tip + vec2(-0.3, 0.06), tip + vec2(0.28, 0.12), tip + vec2(0.05, -0.38)));
        return d;
    } else if (id < 1.5) { // undo: a hooked arrow pointing left
        float d = sdArc(p - vec2(0.12, -0.12), 0.42, w, 1.5707963, 4.712389);
        d = min(d, sdSegment(p, vec2(-0.3, 0.3), vec2(0.12, 0.3)) - w);
        d = min(d, sdTriangle(p, vec2(-0.72, 0.3), vec2(-0.26, 0.66), vec2(-0.26, -0.06)));
        return d;
    } else if (id < 2.5) { // hint: a light bulb
        float bulb = length(p - vec2(0.0, 0.2)) - 0.52;
        float neck = sdBox(p - vec2(0.0, -0.35), vec2(0.26, 0.2), 0.05);
        float d = min(bulb, neck);
        float base = sdBox(p - vec2(0.0, -0.72), vec2(0.2, 0.1), 0.08);
        d = min(d, base);
        float groove = abs(p.y + 0.56) - 0.035;
        return max(d, -max(groove, abs(p.x) - 0.3));
    } else if (id < 3.5) { // next: a play triangle
        return sdTriangle(p, vec2(-0.45, 0.62), vec2(0.62, 0.0), vec2(-0.45, -0.62)) - 0.06;
    } else if (id < 4.5) { // retry: a circular arrow turning counter-clockwise
        float d = sdArc(p, 0.58, w, 1.7, 2.8);
        vec2 tip = vec2(cos(2.8), sin(2.8)) * 0.58;
        d = min(d, sdTriangle(p, tip + vec2(0.3, 0.06), tip + vec2(-0.28, 0.12), tip + vec2(-0.05, -0.38)));
        return d;
    } else if (id < 5.5) { // plus
        return min(sdBox(p, vec2(0.62, 0.13), 0.1), sdBox(p, vec2(0.13, 0.62), 0.1));
    } else if (id < 6.5) { // ad: a rounded badge with a play triangle cut out
        float badge = sdBox(p, vec2(0.78, 0.56), 0.18);
        float tri = sdTriangle(p, vec2(-0.2, 0.3), vec2(0.32, 0.0), vec2(-0.2, -0.3));
        return max(badge, -tri);
    } else if (id < 7.5) { // lock: a padlock with a keyhole
        float body = sdBox(p - vec2(0.0, -0.28), vec2(0.55, 0.42), 0.1);
        float shackle = sdArc(p - vec2(0.0, 0.14), 0.32, 0.09, 3.1415926, 6.2831853);
        shackle = min(shackle, max(abs(abs(p.x) - 0.32) - 0.09, abs(p.y - 0.05) - 0.12));
        float keyhole = min(length(p - vec2(0.0, -0.2)) - 0.1, sdBox(p - vec2(0.0, -0.38), vec2(0.04, 0.14), 0.0));
        return min(max(body, -keyhole), shackle);
    } else if (id < 8.5) { // star
        return sdStar(p - vec2(0.0, -0.05), 0.8, 0.45) - 0.04;
    } else if (id < 9.5) { // check
        return min(sdSegment(p, vec2(-0.55, 0.02), vec2(-0.15, -0.4)),
                   sdSegment(p, vec2(-0.15, -0.4), vec2(0.6, 0.45))) - 0.13;
    } else if (id < 10.5) { // close
        return min(sdSegment(p, vec2(-0.5, -0.5), vec2(0.5, 0.5)),
                   sdSegment(p, vec2(-0.5, 0.5), vec2(0.5, -0.5))) - 0.12;
    } else if (id < 11.5) { // menu: three bars
        float d = sdBox(p - vec2(0.0, 0.42), vec2(0.6, 0.07), 0.06);
        d = min(d, sdBox(p, vec2(0.6, 0.07), 0.06));
        return min(d, sdBox(p + vec2(0.0, 0.42), vec2(0.6, 0.07), 0.06));
    }
    return sdBox(p, vec2(0.6), 0.15); // unknown name: a plain rounded square
}
#endif
void main() {
    float kind = v_Shape.w;
    vec4 c = v_Color;
    vec2 half_ = v_Shape.xy;
#if UI_ICONS
    float scale = min(half_.x, half_.y);
    float d = icon(v_Local / scale, v_Misc.x) * scale;
    float alpha = c.a * clamp(0.5 - d, 0.0, 1.0);
    vec3 rgb = c.rgb;
#else
    if (kind > 3.5) { // text
        float coverage = texture(u_Tex, v_Local).a;
        o_Color = vec4(c.rgb, c.a * coverage);
        return;
    }
    float radius = kind < 0.5 ? 0.0 : min(v_Shape.z, min(half_.x, half_.y));
    float d = kind < 1.5 ? sdBox(v_Local, half_, radius) : length(v_Local) - min(half_.x, half_.y);
    float alpha = c.a * clamp(0.5 - d, 0.0, 1.0);
    vec3 rgb = c.rgb;
    if (v_Misc.y > 0.0) {
        float offset = clamp(min(half_.x, half_.y) * 0.08, 1.5, 6.0);
        vec2 below = v_Local + vec2(0.0, offset);
        float sd = kind < 1.5 ? sdBox(below, half_, radius) : length(below) - min(half_.x, half_.y);
        float shadow = (1.0 - smoothstep(-offset, offset * 1.5, sd)) * 0.28 * v_Misc.y * c.a;
        // The shape over its shadow.
        float outA = alpha + shadow * (1.0 - alpha);
        rgb = outA > 0.0 ? (c.rgb * alpha) / outA : c.rgb;
        alpha = outA;
    }
#endif
    if (alpha < 0.004)
        discard;
    o_Color = vec4(rgb, alpha);
}
)";

// Turns an icon name into the number that icon() in the interface fragment shader compares
// against. The position in this list is the id, so the order must follow the branches there:
// "star" is entry 8 and takes the `id < 8.5` branch. A new icon needs an entry at the end and a
// matching branch. Names must match exactly, including case.
int IconId(const std::string& name) {
    static const char* const names[] = {"restart", "undo", "hint", "next",  "retry", "plus",
                                        "ad",      "lock", "star", "check", "close", "menu"};
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i)
        if (name == names[i])
            return i;
    // One past the last entry, so it falls through the branches of icon() to the plain rounded
    // square. Adding a name moves the end of the list, and this number has to move with it.
    return 12;
}

} // namespace Kelvo::Platform::Gl
