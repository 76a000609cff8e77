#version 330 core
// Outline: an inverted hull. Appended as an extra material, it draws the object again with every
// vertex pushed out along its normal by "_OutlineWidth" (world units) and only the back faces
// kept, so a rim of flat "_OutlineColor" shows just outside the silhouette while the object's
// own surface hides the rest. Smooth normals give a closed rim; a hard-edged mesh (a box) shows
// gaps at its corners.
#pragma hideout cull front
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform float _OutlineWidth;

out float v_ViewDepth;

void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    // Pushed out in world space, so the rim keeps its width on a scaled object.
    vec3 normal = transpose(inverse(mat3(u_Model))) * a_Normal;
    float len = length(normal);
    if (len > 0.0) world.xyz += normal / len * _OutlineWidth;
    vec4 view = u_View * world;
    gl_Position = u_Projection * view;
    v_ViewDepth = view.z;
}
