#version 330 core
precision highp float;

uniform vec4 _CamPos;       // eye ground position (xy) and flat heading (zw)
uniform float _FovCosine;   // cosine of the angle from the heading to the edge of view
uniform mat4 _V_Mat;        // eye world-to-view
uniform mat4 _VP_Mat;       // eye projection x world-to-view
uniform sampler2D _DepthTex;  // eye view depth in red
uniform float _Visible;     // 1: draw what is seen, 0: draw the rest
uniform vec4 _Color;        // tint of the seen part
uniform vec4 _ShadeColor;   // shade of the rest

in vec3 v_World;
out vec4 o_Color;

bool Seen() {
    vec2 d = v_World.xz - _CamPos.xy;
    float len = length(d);
    if (len > 1e-4 && dot(d / len, _CamPos.zw) < _FovCosine) return false;
    vec4 clip = _VP_Mat * vec4(v_World, 1.0);
    if (clip.w <= 0.0) return false;
    vec3 ndc = clip.xyz / clip.w;
    if (abs(ndc.x) > 1.0 || abs(ndc.y) > 1.0 || ndc.z > 1.0) return false;
    float recorded = texture(_DepthTex, ndc.xy * 0.5 + 0.5).r;
    float depth = (_V_Mat * vec4(v_World, 1.0)).z;
    // A little slack for the surface lying just above the floor the eye recorded.
    return depth <= recorded + 0.05 + depth * 0.01;
}

void main() {
    bool seen = Seen();
    if (_Visible > 0.5) {
        if (!seen) discard;
        o_Color = _Color;
    } else {
        if (seen) discard;
        o_Color = _ShadeColor;
    }
}
