// Shared lighting and fog for the game's shaders (GLSL 330 core, GLSL ES 3.0 compatible).
uniform vec3 u_LightDirection;   // direction the light travels
uniform vec4 u_LightColor;       // colour times intensity; black = no light
uniform vec4 u_AmbientColor;
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;        // start, end, density, mode (0 none, 1 linear, 2 exp, 3 exp2)

// Soft wrapped diffuse: faces turned away from the light still get some of it, so the low-poly
// shapes read by their facets without dark sides.
// The ambient part is a little stronger from above (sky) than from below (ground).
vec3 SoftLight(vec3 normal) {
    vec3 n = normalize(normal);
    float ndl = dot(n, -u_LightDirection);
    float wrapped = clamp(ndl * 0.6 + 0.4, 0.0, 1.0);
    float sky = mix(0.85, 1.05, n.y * 0.5 + 0.5);
    return u_AmbientColor.rgb * sky + u_LightColor.rgb * wrapped * 0.55;
}

// 1 = no fog, 0 = all fog, by distance in front of the camera.
float FogFactor(float viewDepth) {
    float mode = u_FogParams.w;
    if (mode < 0.5) return 1.0;
    if (mode < 1.5) return clamp((u_FogParams.y - viewDepth) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
    float d = u_FogParams.z * viewDepth;
    if (mode < 2.5) return clamp(exp(-d), 0.0, 1.0);
    return clamp(exp(-d * d), 0.0, 1.0);
}

vec3 ApplyFog(vec3 color, float viewDepth) {
    return mix(u_FogColor.rgb, color, FogFactor(viewDepth));
}
